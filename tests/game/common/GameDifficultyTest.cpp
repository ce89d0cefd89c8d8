/*
 * Pins down how each difficulty scales blows, potions and enemy figures, including the ends of the
 * int range. The tests choose a difficulty through the override, so no saved settings are needed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/common/GameDifficulty.h"

namespace {

using Level = GameDifficulty::Level;

class GameDifficultyTest : public ::testing::Test {
protected:
    // The override is static and would otherwise carry over into whichever test runs next.
    void TearDown() override { GameDifficulty::SetOverride(std::nullopt); }
};

TEST_F(GameDifficultyTest, OnlyHardsLateLevelsWeighBlowsAndPotionsByTheHerosHealth) {
    struct Case {
        Level level;
        int game;
        int blowFresh, blowHalf, blowSpent; // a 100-point blow on a hero at 500, 250 and 0 of 500
        int potion;                         // what a 250-point potion gives back
    };
    // On Hard the weighing is absent at level 8 and present at 9. The three blows fit 20 % plus
    // 160 % of the health share: 250 of 500 gives 20 + 80 = 100. Potions give back half.
    for (const Case& c :
         {Case{Level::Normal, 12, 100, 100, 100, 250}, Case{Level::Easy, 12, 100, 100, 100, 250},
          Case{Level::Hard, 8, 100, 100, 100, 250}, Case{Level::Hard, 9, 180, 100, 20, 125},
          Case{Level::Hard, 12, 180, 100, 20, 125}}) {
        GameDifficulty::SetOverride(c.level);
        const auto label = testing::Message() << GameDifficulty::Name(c.level) << " level " << c.game;
        EXPECT_EQ(GameDifficulty::Press(100, c.game, 500, 500), c.blowFresh) << label;
        EXPECT_EQ(GameDifficulty::Press(100, c.game, 250, 500), c.blowHalf) << label;
        EXPECT_EQ(GameDifficulty::Press(100, c.game, 0, 500), c.blowSpent) << label;
        EXPECT_EQ(GameDifficulty::Heal(250, c.game), c.potion) << label;
    }
}

TEST_F(GameDifficultyTest, HardsLevelNineHitsAsLevelSevenAndEasysCrowdIsSofter) {
    GameDifficulty::SetOverride(Level::Hard);
    // Levels are compared with each other, not with fixed figures, so the curve can be retuned as
    // long as these relations hold.
    EXPECT_EQ(GameDifficulty::Blow(90, 9), GameDifficulty::Blow(90, 7));
    EXPECT_LT(GameDifficulty::Blow(90, 8), GameDifficulty::Blow(90, 10));
    EXPECT_EQ(GameDifficulty::Ease(100), 100);
    EXPECT_EQ(GameDifficulty::Toughness(1000), 1000);
    GameDifficulty::SetOverride(Level::Easy);
    EXPECT_EQ(GameDifficulty::Ease(100), 50);
    EXPECT_EQ(GameDifficulty::Toughness(1000), 550);
    GameDifficulty::SetOverride(Level::Normal);
    EXPECT_EQ(GameDifficulty::Ease(100), 100);
    EXPECT_EQ(GameDifficulty::Toughness(1000), 1000);
}

TEST_F(GameDifficultyTest, ScaledPointsStayWithinIntAndNeverReachZero) {
    constexpr int kMax = std::numeric_limits<int>::max();
    GameDifficulty::SetOverride(Level::Hard);
    // At full health the blow would grow to 1.8 times the largest int, so it has to stop there.
    EXPECT_EQ(GameDifficulty::Press(kMax, 12, kMax, kMax), kMax);
    // A fifth of 2 is 0.4, which must still hurt for at least 1.
    EXPECT_GE(GameDifficulty::Press(2, 12, 0, 500), 1);
    // A hero over its full health (or a broken record) weighs as a fresh one.
    EXPECT_EQ(GameDifficulty::Press(100, 12, 900, 500), 180);
    // With a full health of 0 there is no share to weigh by, and the blow passes unchanged.
    EXPECT_EQ(GameDifficulty::Press(100, 12, 100, 0), 100);
    EXPECT_GE(GameDifficulty::Heal(2, 12), 1);
    GameDifficulty::SetOverride(Level::Easy);
    EXPECT_GE(GameDifficulty::Ease(2), 1);
    EXPECT_GE(GameDifficulty::Toughness(2), 1);
}

} // namespace
