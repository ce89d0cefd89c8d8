/*
 * Checks which boss visits on which level, where it stands and how its visit affects play. The
 * real templates in the static asset dictionary are swapped for four empty ones and put back
 * afterwards. A test sets the level id, makes a manager with four boss names and calls Init, which
 * creates the bosses and wakes at most one of them. Level id and play flag are static too, so
 * tests set the values they depend on before Init.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/assets/AssetManager.h"
#include "game/level/BossChanllengeManager.h"
#include "game/presentation/MainCamera.h"
#include "tests/game/level/ChallengeFixture.h"

namespace {

// Four stand-in bosses: plain templates, so only the manager's own steps are seen.
class BossChanllengeManagerTest : public ChallengeFixture {
protected:
    void SetUp() override {
        ChallengeFixture::SetUp();
        savedTemplates_ = AssetManager::assetDict;
        AssetManager::assetDict.clear();
        // Both the prefab and its root object carry the name, and the dictionary key matches the
        // entry in bossNames.
        for (const char* name : {"VisitorA", "VisitorB", "VisitorC", "VisitorD"}) {
            auto prefab = std::make_shared<eng::Prefab>();
            prefab->name = prefab->root.name = name;
            AssetManager::assetDict[name] = prefab;
        }
    }
    void TearDown() override {
        ChallengeFixture::TearDown();
        AssetManager::assetDict = savedTemplates_;
    }
    BossChanllengeManager* MakeBosses() {
        eng::SceneObject* o = world().CreateObject("BossChanllengeManager");
        // Placed away from the origin so that world and local positions differ: a boss placed
        // relative to the manager would miss the expected mark.
        o->transform().SetPosition({5, 2, 0});
        auto* m = o->AddComponent<BossChanllengeManager>();
        m->bossNames = {"VisitorA", "VisitorB", "VisitorC", "VisitorD"};
        return m;
    }
    // Which bosses are awake, by index.
    static std::vector<int> Awake(const BossChanllengeManager& m) {
        // Indices count gaps as well, so a missing boss does not shift the numbers of those after
        // it.
        std::vector<int> on;
        for (size_t i = 0; i < m.bosses.size(); ++i)
            if (m.bosses[i] && m.bosses[i]->activeSelf()) on.push_back(static_cast<int>(i));
        return on;
    }

private:
    decltype(AssetManager::assetDict) savedTemplates_;
};

TEST_F(BossChanllengeManagerTest, EachBossLevelWakesItsOwnBossAndNoOtherLevelWakesAny) {
    struct Case {
        int level;
        std::vector<int> awake;
    };
    // Levels divisible by three wake boss level / 3, so 9 gives index 3. Level 12 would give 4,
    // which is past the four names, and wakes none. BossShow becomes true either way; BossVisiting
    // tells whether a boss is there.
    const Case cases[] = {{0, {0}}, {1, {}}, {2, {}}, {3, {1}}, {6, {2}}, {9, {3}}, {12, {}}};
    for (const Case& c : cases) {
        world().Clear();
        GameSetting::curLevelId = c.level;
        BossChanllengeManager* m = MakeBosses();
        m->Init();
        Frames(1);
        EXPECT_EQ(Awake(*m), c.awake) << "level " << c.level;
        EXPECT_TRUE(m->BossShow);
        EXPECT_EQ(m->BossVisiting(), !c.awake.empty()) << "level " << c.level;
    }
}

TEST_F(BossChanllengeManagerTest, BossesArePlacedUnderTheManagerAtTheirMark) {
    // Level 1 has no boss of its own, so the four can be checked asleep.
    GameSetting::curLevelId = 1;
    BossChanllengeManager* m = MakeBosses();
    m->Init();
    ASSERT_EQ(m->bosses.size(), 4u);
    for (const auto& boss : m->bosses) {
        ASSERT_TRUE(boss);
        EXPECT_EQ(boss->parent(), &m->gameObject());
        EXPECT_FALSE(boss->activeSelf());
        const eng::Vector3 p = boss->transform().position();
        EXPECT_FLOAT_EQ(p.x, 0.6f);
        EXPECT_FLOAT_EQ(p.y, -1);
    }
}

TEST_F(BossChanllengeManagerTest, OnLevelThreeTheSecondBossVisitsUntilItLeaves) {
    GameSetting::curLevelId = 3;
    BossChanllengeManager* m = MakeBosses();
    m->Init();
    Frames(1);
    ASSERT_EQ(Awake(*m), std::vector<int>{1});
    EXPECT_TRUE(m->BossVisiting());
    world().Destroy(m->bosses[1].get());
    // No frame has run since Destroy, so the object still exists here and being marked must be
    // enough.
    EXPECT_FALSE(m->BossVisiting()) << "a boss on its way out no longer counts";
    EXPECT_EQ(Count(Events(), "\"event\":\"boss_visit\",\"level\":3,\"name\":\"VisitorB\""), 1);
}

TEST_F(BossChanllengeManagerTest, WithTheTutorialRunningTheBossWaitsUntilItEnds) {
    GameSetting::curLevelId = 0;
    GameManager2D* manager = MakeManager(true);
    BossChanllengeManager* m = MakeBosses();
    m->Init();
    // 300 * 0.02 = 6 seconds, about thirty looks at the tutorial flag, and the boss must stay
    // asleep through them.
    Frames(300, 0.02f); // six seconds of tutorial
    EXPECT_TRUE(Awake(*m).empty());
    manager->isCourse = false;
    // 11 * 0.02 = 0.22 seconds, just enough to include one more look.
    Frames(11, 0.02f); // the tutorial is looked at every 0.2 s
    EXPECT_EQ(Awake(*m), std::vector<int>{0});
}

TEST_F(BossChanllengeManagerTest, TheVisitHoldsPlayFromTheFrameTheBossAppearsOnlyWhenItCame) {
    struct Case {
        int level;
        bool held;
    };
    for (const Case& c : {Case{3, true}, Case{2, false}}) {
        world().Clear();
        GameSetting::curLevelId = c.level;
        MakeManager(false);
        // Play is switched on first, so a false value afterwards can only come from the visit. On
        // level 2 no boss comes and it must stay true.
        GameSetting::isGame = true;
        BossChanllengeManager* m = MakeBosses();
        m->Init();
        Frames(1);
        EXPECT_EQ(!Awake(*m).empty(), c.held) << "level " << c.level;
        EXPECT_EQ(GameSetting::isGame, !c.held) << "level " << c.level;
    }
}

TEST_F(BossChanllengeManagerTest, AMissingTemplateLeavesAGapAndTheOthersStillCome) {
    GameSetting::curLevelId = 3;
    BossChanllengeManager* m = MakeBosses();
    m->bossNames[0] = "Nobody";
    m->Init();
    Frames(1);
    ASSERT_EQ(m->bosses.size(), 4u);
    // The failed boss keeps its place as a null entry. If it were dropped, index 1 would be
    // VisitorC and level 3 would wake the wrong boss.
    EXPECT_FALSE(m->bosses[0]);
    EXPECT_TRUE(Logged("Nobody is null!"));
    EXPECT_EQ(Awake(*m), std::vector<int>{1});
}

TEST_F(BossChanllengeManagerTest, ABossLeftBehindTheViewComesInFromTheRight) {
    struct Case {
        float cameraX;
        float bossX;
    };
    for (const Case c : {Case{0, 0.6f}, Case{10, 12.6f}}) {
        world().Clear();
        GameSetting::curLevelId = 0;
        eng::SceneObject* cam = world().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        // Half the view is 2.4 * 1280 / 720, about 4.27 units wide. With the camera at 0 the mark
        // at 0.6 is in view and stays. With the camera at 10 the view starts near 5.73, so the
        // boss is moved to 12.6, right of the centre and short of the right edge near 14.27.
        cam->AddComponent<eng::Camera>()->orthographicSize = 2.4f;
        cam->GetComponent<eng::Camera>()->pixelSize = {1280, 720};
        auto* camera = cam->AddComponent<MainCamera>();
        // The end points lie far beyond both camera positions.
        camera->leftPoint = {-100, 0, -10};
        camera->rightPoint = {100, 0, -10};
        cam->transform().SetPosition({c.cameraX, 0, -10});
        BossChanllengeManager* m = MakeBosses();
        m->Init();
        // Checked without running a frame, so Init itself must wake the boss and settle its
        // position.
        ASSERT_TRUE(m->bosses[0]->activeSelf());
        EXPECT_FLOAT_EQ(m->bosses[0]->transform().position().x, c.bossX) << "camera at " << c.cameraX;
    }
}

} // namespace
