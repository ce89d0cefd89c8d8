/*
 * Covers the countdown: its text format, what it shows at start and after a tick, how it stands
 * still while GameSetting::isGame is false, and how it ends the level. MakeTimer wires a text to a
 * timer, and the tests then run it through Frames or call Start and Tick by hand.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/flow/GameManager2D.h"
#include "game/flow/TimeManager.h"
#include "unit/level/LevelFixture.h"

namespace {

struct ClockCase {
    int seconds;
    const char* text;
};

class ClockTextTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTextTest, MinutesAndSecondsWithLeadingZeros) {
    EXPECT_EQ(TimeManager::FormatClock(GetParam().seconds), GetParam().text);
}

// Whole hours are dropped: 3725 seconds is 1 hour, 2 minutes and 5 seconds, and the clock reads
// "02:05".
INSTANTIATE_TEST_SUITE_P(Table, ClockTextTest,
                         ::testing::Values(ClockCase{75, "01:15"}, ClockCase{0, "00:00"},
                                           ClockCase{9, "00:09"}, ClockCase{600, "10:00"},
                                           ClockCase{3725, "02:05"}));

class TimeManagerTest : public LevelFixture {
protected:
    TimeManager* MakeTimer(int seconds) {
        eng::SceneObject* o = world().CreateObject("Timer");
        text_ = o->AddComponent<eng::Text>();
        auto* t = o->AddComponent<TimeManager>();
        t->text_time = text_;
        // Set before Start runs, because Start takes its count and its first text from this value.
        t->time = seconds;
        return t;
    }
    eng::Text* text_ = nullptr;
};

TEST_F(TimeManagerTest, StartShowsTheClockThenPlainSeconds) {
    TimeManager* timer = MakeTimer(75);
    GameSetting::isGame = true;
    // 75 less half a second is 74.5, which the getter and the text both cut down to 74.
    Frames(1, 0.5f);
    // The first frame starts it, then counts down the same frame.
    EXPECT_EQ(timer->GetTime(), 74);
    EXPECT_EQ(text_->text, "74");
}

TEST_F(TimeManagerTest, StartTextBeforeAnyTick) {
    TimeManager* timer = MakeTimer(75);
    timer->Start();
    EXPECT_EQ(text_->text, "01:15");
    EXPECT_FLOAT_EQ(timer->timer_count, 75);
}

TEST_F(TimeManagerTest, StandsStillWhileTheFightIsOff) {
    TimeManager* timer = MakeTimer(10);
    GameSetting::isGame = false;
    timer->Start();
    timer->Tick(3);
    EXPECT_EQ(timer->GetTime(), 10);
    EXPECT_EQ(text_->text, "00:10");
}

TEST_F(TimeManagerTest, AtPointSixSecondsLeftTheLevelEnds) {
    GameSetting::curLevelId = 1;
    auto* manager = world().CreateObject("GameManager")->AddComponent<GameManager2D>();
    TimeManager* timer = MakeTimer(5);
    GameSetting::isGame = true;
    // One second less the 0.4 tick leaves 0.6, which already reads as 0 and ends the level.
    timer->SetTime(1);
    timer->Tick(0.4f);
    EXPECT_EQ(timer->GetTime(), 0);
    // No enemy group: the time-out is a win, and it stops the countdown.
    EXPECT_EQ(manager->gameState, GameState::Wined);
    EXPECT_FALSE(GameSetting::isGame);
    timer->Tick(0.4f);
    EXPECT_EQ(timer->GetTime(), 0);
}

} // namespace
