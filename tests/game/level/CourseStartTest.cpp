/*
 * Starts a level through the play-scene manager and checks who holds the fight back: the tutorial,
 * a visiting boss or nobody. StartLevel builds the clock, the tutorial objects and the boss
 * manager first, then wakes the play-scene manager with its references already set. The second
 * test closes the knapsack to end the tutorial, then checks the saved document and the boss's
 * arrival.
 */
#include <gtest/gtest.h>

#include "game/assets/AssetManager.h"
#include "game/data/XmlField.h"
#include "game/flow/TimeManager.h"
#include "game/level/BossChanllengeManager.h"
#include "tests/game/level/ChallengeFixture.h"

namespace {

// The play-scene manager's own level start, with the tutorial window, its backdrop and
// the visiting bosses (plain stand-ins) in place.
class CourseStartTest : public ChallengeFixture {
protected:
    void SetUp() override {
        ChallengeFixture::SetUp();
        savedTemplates_ = AssetManager::assetDict;
        auto prefab = std::make_shared<eng::Prefab>();
        prefab->name = prefab->root.name = "Visitor";
        AssetManager::assetDict["Visitor"] = prefab;
    }
    void TearDown() override {
        ChallengeFixture::TearDown();
        AssetManager::assetDict = savedTemplates_;
    }
    void StartLevel(int level) {
        GameSetting::curLevelId = level;
        GameSetting::isGame = false;
        world().CreateObject("Timer")->AddComponent<TimeManager>();
        window = world().CreateObject("CourseWindow");
        backdrop = world().CreateObject("CourseBg");
        bosses = world().CreateObject("Bosses")->AddComponent<BossChanllengeManager>();
        // One plain template serves all four places, which is why the tests expect four bosses.
        bosses->bossNames = {"Visitor", "Visitor", "Visitor", "Visitor"};
        eng::SceneObject* o = world().CreateObject("GameManager");
        o->SetActive(false); // its fields are set before it wakes, as a scene would
        manager = o->AddComponent<GameManager2D>();
        manager->courseWindow = window;
        manager->courseBg = backdrop;
        manager->bossChanllengeManager = bosses;
        o->SetActive(true);
        Frames(1);
    }
    // Gives "missing" when no entry has the level's id, so that a lost entry is not mistaken for
    // an empty course value.
    std::string SavedCourse(int level) {
        for (const pugi::xml_node& e : XmlManager::GetXml("MapInfo", "/Infos/Info", false))
            if (XmlField::Text(e, "levelId") == std::to_string(level)) return XmlField::Text(e, "course");
        return "missing";
    }

    GameManager2D* manager = nullptr;
    BossChanllengeManager* bosses = nullptr;
    eng::SceneObject* window = nullptr;
    eng::SceneObject* backdrop = nullptr;

private:
    decltype(AssetManager::assetDict) savedTemplates_;
};

TEST_F(CourseStartTest, TheCourseAttributeDecidesWhetherTheTutorialRuns) {
    struct Case {
        int level;
        bool course;
        bool fight; // the tutorial or a visiting boss holds it
    };
    // Level 0 has the tutorial, so play is held. Level 1 has neither tutorial nor visitor, so play
    // starts at once. Level 3 has no tutorial, yet play is still held, by its visiting boss.
    for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{3, false, false}}) {
        // Clears away the previous round's manager, windows and bosses before the next level
        // builds its own.
        world().Clear();
        StartLevel(c.level);
        EXPECT_EQ(manager->isCourse, c.course) << "level " << c.level;
        EXPECT_EQ(window->activeSelf(), c.course) << "level " << c.level;
        EXPECT_EQ(backdrop->activeSelf(), c.course) << "level " << c.level;
        EXPECT_EQ(GameSetting::isGame, c.fight) << "level " << c.level;
        EXPECT_TRUE(bosses->BossShow) << "the level start prepares the visiting bosses";
        EXPECT_EQ(bosses->bosses.size(), 4u);
    }
}

TEST_F(CourseStartTest, ClosingTheKnapsackEndsTheTutorialAndThenTheBossVisits) {
    StartLevel(0);
    // Three seconds of play time, in which the boss must not appear because the tutorial is still
    // open.
    Frames(60, 0.05f);
    ASSERT_FALSE(bosses->bosses[0]->activeSelf());
    manager->OnCloseKnapsackClick();
    Frames(1);
    EXPECT_FALSE(manager->isCourse);
    EXPECT_TRUE(GameSetting::isGame);
    EXPECT_FALSE(manager->courseWindow);
    EXPECT_FALSE(manager->courseBg);
    // The end of the tutorial is written to the saved document, so the course attribute no longer
    // asks for it at the next start of level 0.
    EXPECT_EQ(SavedCourse(0), "0");
    // A quarter of a second is enough for the boss to appear once the tutorial no longer holds it.
    Frames(5, 0.05f);
    EXPECT_TRUE(bosses->bosses[0]->activeSelf());
}

} // namespace
