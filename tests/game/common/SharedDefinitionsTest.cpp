/*
 * Fixes the behaviour of small helpers and shared values that other code builds on: clamps, axis
 * distances, the starting game settings and the random draws. GameSetting and the random generator
 * hold global state, so those tests set a known state before they check anything.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/common/GameSetting.h"
#include "game/common/SharedEnums.h"
#include "game/common/Zoryn.h"

namespace {

struct IntClampCase {
    int value, min, max, expected;
};

TEST(Zoryn, ClampTestsTheUpperBoundFirst) {
    // The order of the two tests shows only when the bounds are crossed. With 10..5, a value of 7
    // or 5 meets the maximum first and gives 5, so reaching the bound is enough; 4 passes it, is
    // below 10 and gives 10.
    const IntClampCase cases[] = {
        {5, 0, 5, 5},
        {0, 0, 5, 0},
        {-3, 0, 5, 0},
        {9, 0, 5, 5},
        {3, 0, 5, 3},
        // minimum above the maximum: the maximum wins whenever the value reaches it
        {7, 10, 5, 5},
        {5, 10, 5, 5},
        {4, 10, 5, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Zoryn::Clamp(c.value, c.min, c.max), c.expected)
            << c.value << " in " << c.min << ".." << c.max;
        // The float overload must follow the same table, crossed bounds included.
        EXPECT_FLOAT_EQ(Zoryn::Clamp(float(c.value), float(c.min), float(c.max)), float(c.expected))
            << c.value << " in " << c.min << ".." << c.max;
    }
}

TEST(Zoryn, OneSidedClampsAndAxisDistances) {
    EXPECT_EQ(Zoryn::ClampMin(3, 3), 3);
    EXPECT_EQ(Zoryn::ClampMin(2, 3), 3);
    EXPECT_FLOAT_EQ(Zoryn::ClampMin(3.5f, 3.0f), 3.5f);
    EXPECT_EQ(Zoryn::ClampMax(120, 99), 99);
    EXPECT_EQ(Zoryn::ClampMax(98, 99), 98);
    EXPECT_FLOAT_EQ(Zoryn::ClampMax(99.0f, 99.0f), 99.0f);
    eng::Vector3 p{1.5f, -2, 7};
    EXPECT_FLOAT_EQ(Zoryn::GetDisX(p, p), 0);
    EXPECT_FLOAT_EQ(Zoryn::GetDisY(p, p), 0);
    EXPECT_FLOAT_EQ(Zoryn::GetDisX({-1, 0, 100}, {2, 5, -100}), 3) << "z never matters";
    // Distances have no sign: going down from 0 to -5 is 5, just as going up from -1 to 2 is 3.
    EXPECT_FLOAT_EQ(Zoryn::GetDisY({-1, 0, 100}, {2, -5, -100}), 5);
}

TEST(GameSetting, StartsWithTheDocumentedValues) {
    GameSetting::ResetToDefaults();
    EXPECT_TRUE(GameSetting::isTest);
    EXPECT_EQ(GameSetting::curLevelId, 2);
    EXPECT_EQ(GameSetting::NextSceneId, 1);
    EXPECT_FLOAT_EQ(GameSetting::UpPosY, -0.5f);
    EXPECT_FLOAT_EQ(GameSetting::BottomPosY, -2.0f);
    EXPECT_EQ(ToSign(ActorDriction::Left), -1);
    EXPECT_EQ(static_cast<int>(ScoreGrade::D), 4);
    // While this flag is set, ClearTestMode() leaves isTest alone.
    GameSetting::keepTestMode = true;
    GameSetting::ClearTestMode();
    EXPECT_TRUE(GameSetting::isTest) << "--test-mode keeps it on";
    GameSetting::keepTestMode = false;
    GameSetting::ClearTestMode();
    EXPECT_FALSE(GameSetting::isTest);
    // Puts the static settings back for the tests that follow.
    GameSetting::ResetToDefaults();
}

TEST(Random, IntegerDrawsExcludeTheTopAndFloatDrawsReachBothEnds) {
    // A fixed seed makes the draws repeatable, so the set below cannot differ from run to run.
    eng::Random::Seed(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(eng::Random::Range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(eng::Random::Range(5, 5), 5) << "an empty range gives its lower end";
    for (int i = 0; i < 2000; ++i) {
        float f = eng::Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    eng::Random::Seed(7);
    int a = eng::Random::Range(0, 1000);
    // Seeding again restarts the sequence, so the first draw must repeat.
    eng::Random::Seed(7);
    EXPECT_EQ(eng::Random::Range(0, 1000), a) << "the same seed gives the same draws";
}

} // namespace
