/*
 * Checks how Combo counts hits, ends a run after about three seconds without one and keeps the
 * longest run. Time passes in simulated frames, so no test waits for the clock.
 */
#include <gtest/gtest.h>

#include "game/actors/Combo.h"
#include "support/WorldFixture.h"

namespace {

class ComboTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        combo = world().CreateObject("Combo")->AddComponent<Combo>();
    }
    // Game time passes in frames of 0.1 s.
    void Pass(float seconds) { Frames(static_cast<int>(seconds * 10 + 0.5f), 0.1f); }
    Combo* combo = nullptr;
};

TEST_F(ComboTest, HitsUnderThreeSecondsApartKeepOneCombo) {
    struct Case {
        float gap;
        int countAfterSecondHit;
        int max;
    } cases[] = {{2.9f, 2, 0}, {3.1f, 1, 1}};
    // After 2.9 s the second hit joins the run: count 2, nothing recorded yet. After 3.1 s the
    // first run has ended and is recorded as 1, and the new hit starts again at 1.
    for (const auto& c : cases) {
        combo->maxCombo = 0;
        combo->AddCombo();
        Pass(c.gap);
        combo->AddCombo();
        EXPECT_EQ(combo->GetCombo(), c.countAfterSecondHit) << c.gap;
        EXPECT_EQ(combo->maxCombo, c.max) << c.gap;
        Pass(3.1f);
        EXPECT_FALSE(combo->isHit);
        EXPECT_EQ(combo->GetCombo(), 0);
        EXPECT_EQ(combo->maxCombo, c.countAfterSecondHit) << "recorded when it ends, " << c.gap;
    }
}

TEST_F(ComboTest, MaxComboCountsTheRunningCombo) {
    EXPECT_EQ(Combo::share(), combo);
    EXPECT_EQ(combo->GetMaxCombo(), 0);
    for (int i = 0; i < 8; ++i)
        combo->AddCombo();
    Pass(3.1f);
    for (int i = 0; i < 12; ++i)
        combo->AddCombo();
    EXPECT_EQ(combo->GetMaxCombo(), 12);
    // Read after GetMaxCombo on purpose: AddCombo leaves maxCombo alone during a run, so it is the
    // getter that stores the 12 over the earlier 8.
    EXPECT_EQ(combo->maxCombo, 12);
    combo->SetMaxCombe(30);
    EXPECT_EQ(combo->GetMaxCombo(), 30);
}

TEST_F(ComboTest, HiddenUntilTheFirstHit) {
    EXPECT_FLOAT_EQ(combo->transform().localScale.x, 0);
    EXPECT_FALSE(combo->isHit);
}

} // namespace
