/*
 * Exercises the way autoplay gets from the menus into a level. The parameterised tests ask
 * MenuAutoplay for a level directly, while the others open a scene, let time run in steps and look
 * at the active scene after each step. Locks and scores are written before Open(), and the
 * autoplay flag is set before the scene it should act on.
 */
#include "game/autoplay/MenuAutoplay.h"

#include <gtest/gtest.h>

#include "engine/core/RunFlags.h"
#include "engine/core/SceneManager.h"
#include "game/common/GameSetting.h"
#include "tests/game/menus/LevelSelectFixture.h"

namespace {

class AutoplayTest : public LevelSelectFixture {};

struct ChoiceCase {
    const char* name;
    int playable;
    std::vector<std::string> scores;
    int chosen; // -1: none
};

class AutoplayChoiceTest : public LevelSelectFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AutoplayChoiceTest, TakesTheFirstPlayableLevelWithoutAGrade) {
    const ChoiceCase& c = GetParam();
    std::vector<bool> locks = FirstPlayable(c.playable);
    WriteSave("levelLock", Locks(locks));
    auto scores = Ungraded();
    // Levels past the end of c.scores keep their ungraded entry, so a case lists only its leading
    // levels and must not list more than Ungraded() holds.
    for (size_t i = 0; i < c.scores.size(); ++i)
        scores[i] = c.scores[i];
    WriteSave("MapInfo", Scores(scores));
    Open();
    LevelEvent* e = MenuAutoplay::ChooseLevel();
    if (c.chosen < 0) {
        EXPECT_EQ(e, nullptr);
    } else {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->level.ID, std::to_string(c.chosen));
    }
}

// A "0" already counts as a grade, while "5" means none. With 4 playable levels and grades on 0, 1
// and 2, level 3 is chosen; a "5" on level 0 wins over the later grades.
INSTANTIATE_TEST_SUITE_P(Progress, AutoplayChoiceTest,
                         ::testing::Values(ChoiceCase{"FreshInstall", 1, {}, 0},
                                           ChoiceCase{"NextAfterGradedOnes", 4, {"0", "1", "4"}, 3},
                                           ChoiceCase{"AnEarlierGapFirst", 4, {"5", "1", "2", "3"}, 0},
                                           ChoiceCase{"AllGradedReplaysTheLast", 13,
                                                      std::vector<std::string>(13, "0"), 12},
                                           ChoiceCase{"NothingPlayable", 0, {}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoplayTest, ClicksThroughTheLevelSelectIntoLoading) {
    eng::RunFlags::autoplay = true;
    WriteSave("levelLock", Locks(FirstPlayable(3)));
    WriteSave("MapInfo", Scores({"0", "2", "5"}));
    Open();
    // The steps add up: chapter open by 1.4 s, level picked by 1.9 s, loading by 2.6 s.
    Seconds(1.4f);
    EXPECT_FLOAT_EQ(Map(1)->myRectTransform->transform().localScale.x, 2.0f) << "the chapter is opened first";
    EXPECT_FALSE(UISelectManager::share->isSelect);
    Seconds(0.5f);
    EXPECT_TRUE(Red(Button(2)));
    EXPECT_EQ(GameSetting::curLevelId, 2);
    Seconds(0.7f);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().id, GameSetting::level_loading);
    EXPECT_EQ(GameSetting::NextSceneId, GameSetting::level_play);
}

TEST_F(AutoplayTest, PressesStartOnTheStartMenu) {
    eng::RunFlags::autoplay = true;
    ASSERT_TRUE(OpenScene("StartMenu"));
    Seconds(0.8f);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().id, GameSetting::level_mainMenu)
        << "a moment to look first";
    Seconds(0.4f);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().id, GameSetting::level_select);
}

TEST_F(AutoplayTest, WithoutTheFlagNothingIsPressed) {
    ASSERT_TRUE(OpenScene("StartMenu"));
    // Well past the 1.2 s within which autoplay has left this menu in the test above.
    Seconds(3.0f);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().id, GameSetting::level_mainMenu);
    Open();
    Seconds(3.0f);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().id, GameSetting::level_select);
    EXPECT_FALSE(UISelectManager::share->isSelect);
}

} // namespace
