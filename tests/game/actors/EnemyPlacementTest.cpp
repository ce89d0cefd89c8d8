/*
 * Tests how enemies get from the saved list into the level, and how reinforcements are drawn from
 * the same records. Each test writes an XML list into a temporary folder that serves as the
 * persistent data path, then lets the manager read it. Placed enemies become inactive children of
 * the manager until the camera reaches them, while reinforcements gather under a separate helper
 * object. The list must be written before the manager is asked to read or spawn.
 */
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Storage.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlManager.h"
#include "game/level/EnemyManager.h"
#include "support/TempDir.h"
#include "tests/game/actors/EnemyFixture.h"

namespace {
// Kind and x vary between records, while health stays 100 and think time 1.5, the values later
// compared with what each enemy received.
std::string Info(const std::string& kind, float x, const std::string& extra = "") {
    return "<Info enemyId=\"" + kind +
           "\" hp=\"100\" atk=\"10\" thinkTime=\"1.5\" addMoney=\"5\" atkRate=\"0.5\" " +
           "skillRate=\"0.1\" posX=\"" + std::to_string(x) + "\" posY=\"-1.25\"" + extra + "/>";
}

// The level's enemy list is the saved copy written here; the manager knows every kind.
class EnemyPlacementTest : public EnemyFixture {
protected:
    // Level 3 has to match the level3 element that WriteList produces. The old data path is kept
    // because the setting is shared by the whole process and must be put back for later tests.
    void SetUp() override {
        EnemyFixture::SetUp();
        previousData = eng::Storage::PersistentDataPath();
        eng::Storage::SetPersistentDataPath(dir.path());
        GameSetting::curLevelId = 3;
        manager = world().CreateObject("EnemyManager")->AddComponent<EnemyManager>();
        manager->enemyNames = {"1001", "1002", "2001"};
        manager->LoadEnemyTemplates();
    }
    void TearDown() override {
        eng::Storage::SetPersistentDataPath(previousData);
        EnemyFixture::TearDown();
    }
    void WriteList(const std::string& level3) {
        dir.Write("EnemyList.xml", "<Infos><level3>" + level3 + "</level3></Infos>");
    }
    // Counts the direct children by their own active flag, so a placed but sleeping enemy adds
    // nothing.
    int Awake() const {
        int n = 0;
        for (eng::SceneObject* c : manager->transform().gameObject().children())
            n += c->activeSelf() ? 1 : 0;
        return n;
    }
    TempDir dir;
    std::filesystem::path previousData;
    EnemyManager* manager = nullptr;
};

TEST_F(EnemyPlacementTest, ReadsTheLevelsRecordsInOrder) {
    WriteList(Info("1001", 2) + Info("2001", 40));
    const auto list = manager->GetSpawnDataList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].enemyId, 1001);
    EXPECT_EQ(list[1].enemyId, 2001);
    EXPECT_FLOAT_EQ(list[0].thinkTime, 1.5f);
    EXPECT_FLOAT_EQ(list[1].posX, 40);
}

TEST_F(EnemyPlacementTest, ReadingErrorsStopTheList) {
    // In the second list a valid record comes before the broken one, so a single bad record
    // rejects the whole list. Its kind starts with digits, which a lenient conversion would accept
    // as 10.
    const std::string cases[] = {
        "<Info enemyId=\"1001\" hp=\"100\" atk=\"10\" thinkTime=\"1\" addMoney=\"5\" atkRate=\"0.5\" "
        "skillRate=\"0.1\" posX=\"2\"/>",                                          // posY missing
        Info("1001", 2) + Info("10x1", 3),                                         // non-numeric kind
        Info("1001", 2).replace(Info("1001", 2).find("1.5"), 3, "fast"),           // non-numeric think time
        Info("1001", 2).replace(Info("1001", 2).find("hp=\"100\""), 9, "hp=\"\""), // empty health
    };
    for (const std::string& c : cases) {
        WriteList(c);
        EXPECT_THROW(manager->GetSpawnDataList(), XmlDataError) << c;
    }
}

TEST_F(EnemyPlacementTest, ALevelWithoutRecordsIsClearAtOnce) {
    // The file does hold a record, but under level 4 while the current level is 3, so an empty
    // result also shows that records are picked by level.
    dir.Write("EnemyList.xml", "<Infos><level4>" + Info("1001", 2) + "</level4></Infos>");
    manager->InitEnemy();
    EXPECT_EQ(manager->transform().childCount(), 0);
    EXPECT_TRUE(manager->EnemyAllDead());
}

TEST_F(EnemyPlacementTest, EnemiesWakeWhenTheCameraReachesThem) {
    WriteList(Info("1001", 2) + Info("1002", 40));
    manager->InitEnemy();
    ASSERT_EQ(manager->transform().childCount(), 2);
    EXPECT_EQ(Awake(), 0);
    EXPECT_FALSE(manager->EnemyAllDead());
    // Not while the fight is off.
    Frames(130);
    EXPECT_EQ(Awake(), 0);
    GameSetting::isGame = true;
    // At sixty frames a second this is a little over one second. The enemy at x 2 wakes and the
    // one at 40 stays asleep.
    Frames(70);
    EXPECT_EQ(Awake(), 1);
    // The camera's right edge passes 40: it wakes within a second.
    camera->rightPoint = {100, 0, -10};
    camera->canBack = false;
    // With the centre at 36, the enemy at 40 is four units to the right, inside the view.
    camera->transform().SetPosition({40 - 4.0f, 0, -10});
    Frames(65);
    EXPECT_EQ(Awake(), 2);
}

TEST_F(EnemyPlacementTest, EachPlacedEnemyIsHandedItsOwnRecordOnce) {
    WriteList(Info("1001", 2) + Info("2001", 40));
    manager->InitEnemy();
    manager->SpawnEnemyOnBoss(100);
    // The manager's own children come first and the reinforcement is added last, so index 1 below
    // is still the second record, the one at x 40.
    std::vector<eng::SceneObject*> placed = manager->gameObject().children();
    for (eng::SceneObject* o : manager->EnemyHelper->children())
        placed.push_back(o);
    ASSERT_EQ(placed.size(), 3u);
    for (eng::SceneObject* o : placed) {
        const ACTEnemyData& d = o->GetComponent<ACTEnemy>()->EnemyData();
        EXPECT_EQ(std::to_string(d.enemyId), o->name);
        EXPECT_EQ(d.hp, 100) << o->name;
        EXPECT_FLOAT_EQ(d.startHp, 100) << o->name;
        EXPECT_FLOAT_EQ(d.thinkTime, 1.5f) << o->name;
    }
    EXPECT_FLOAT_EQ(placed[1]->GetComponent<ACTEnemy>()->EnemyData().posX, 40);
    EXPECT_EQ(manager->onSpawned.Count(), 0u) << "each enemy stops listening once it has its record";
}

TEST_F(EnemyPlacementTest, ReinforcementsStopAboveTheLimit) {
    WriteList(Info("1001", 2) + Info("1002", 4) + Info("2001", 28));
    // The tested call passes a limit of 5. Five present is not above it, so a sixth arrives; with
    // six present nothing is added. The filling calls pass 100 so that the limit does not
    // interfere.
    const struct {
        int present;
        int after;
    } cases[] = {{5, 6}, {6, 6}};
    for (const auto& c : cases) {
        // Each case starts with no held records and no helper left from the case before, and the
        // frame that follows lets the destruction take effect.
        manager->curSpawnDataList.clear();
        if (manager->EnemyHelper) world().Destroy(manager->EnemyHelper.get());
        Frames(1);
        for (int i = 0; i < c.present; ++i)
            manager->SpawnEnemyOnBoss(100);
        ASSERT_EQ(static_cast<int>(manager->EnemyHelper->children().size()), c.present);
        manager->SpawnEnemyOnBoss(5);
        EXPECT_EQ(static_cast<int>(manager->EnemyHelper->children().size()), c.after) << c.present;
    }
}

TEST_F(EnemyPlacementTest, ReinforcementsNeverDrawTheLastRecord) {
    // With three records the draw covers the first two, giving two kinds. A list of one is the
    // exception, as its single record is also the last and is still used.
    const struct {
        std::string list;
        int kinds;
    } cases[] = {{Info("1001", 2) + Info("1002", 3) + Info("2001", 28), 2}, {Info("1002", 2), 1}};
    for (const auto& c : cases) {
        WriteList(c.list);
        manager->curSpawnDataList.clear();
        if (manager->EnemyHelper) world().Destroy(manager->EnemyHelper.get());
        Frames(1);
        // If both kinds are equally likely, forty draws miss one of them about twice in 2^40 runs,
        // so the random choice does not make the test unsteady.
        for (int i = 0; i < 40; ++i)
            manager->SpawnEnemyOnBoss(1000);
        bool seen1001 = false, seen1002 = false;
        for (eng::SceneObject* o : manager->EnemyHelper->children()) {
            EXPECT_NE(o->name, "2001");
            seen1001 |= o->name == "1001";
            seen1002 |= o->name == "1002";
        }
        EXPECT_EQ(static_cast<int>(seen1001) + static_cast<int>(seen1002), c.kinds);
    }
}
} // namespace
