/*
 * Checks the level countdown: its text format, its running and standing still, the warning under
 * ten seconds and the end of the level. MakeTimer only builds the object; a test then either lets
 * Frames start and tick it, or calls Start and Tick by hand for exact steps. The clock moves only
 * while GameSetting::isGame is true, so the tests set that switch before time passes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/EventLog.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager2D.h"
#include "game/flow/TimeManager.h"
#include "tests/game/level/LevelFixture.h"

namespace {

struct ClockCase {
    int seconds;
    const char* text;
};

class ClockTextTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTextTest, MinutesAndSecondsWithLeadingZeros) {
    EXPECT_EQ(TimeManager::FormatClock(GetParam().seconds), GetParam().text);
}

// The last row shows that hours are dropped: 3725 s is 1 h 2 min 5 s and reads "02:05". The 600
// row covers minutes with two digits.
INSTANTIATE_TEST_SUITE_P(Table, ClockTextTest,
                         ::testing::Values(ClockCase{75, "01:15"}, ClockCase{0, "00:00"},
                                           ClockCase{9, "00:09"}, ClockCase{600, "10:00"},
                                           ClockCase{3725, "02:05"}),
                         [](const auto& info) { return std::to_string(info.param.seconds) + "Seconds"; });

class TimeManagerTest : public LevelFixture {
protected:
    // The text sits on the timer's own object and is kept in text_ so that tests can read it.
    // Start has not run when this returns, so the text does not show the time yet.
    TimeManager* MakeTimer(int seconds) {
        eng::SceneObject* o = world().CreateObject("Timer");
        text_ = o->AddComponent<eng::Text>();
        auto* t = o->AddComponent<TimeManager>();
        t->text_time = text_;
        t->time = seconds;
        return t;
    }
    eng::Text* text_ = nullptr;
};

TEST_F(TimeManagerTest, TheClockKeepsMinutesAndSecondsWhileItRuns) {
    TimeManager* timer = MakeTimer(75);
    GameSetting::isGame = true;
    // Half a second off 75 leaves 74.5, and GetTime drops the fraction, so the clock already shows
    // 74.
    Frames(1, 0.5f);
    // The first frame starts it, then counts down the same frame.
    EXPECT_EQ(timer->GetTime(), 74);
    EXPECT_EQ(text_->text, "01:14");
}

TEST_F(TimeManagerTest, UnderTenSecondsItTurnsRedPulsesAndTicksEverySecond) {
    TimeManager* timer = MakeTimer(12);
    auto* manager = world().CreateObject("GameManager")->AddComponent<GameManager2D>();
    manager->_soundSource = manager->gameObject().AddComponent<eng::AudioSource>();
    // The test looks for the clip's name in the event log, so the ticks are counted from logged
    // sounds and not from audio output.
    auto tick = std::make_shared<eng::AudioClip>("tick", "none.wav");
    timer->tickSound = tick;
    GameSetting::isGame = true;
    GameSetting::isSound = true;
    const std::string events = ::testing::TempDir() + "timer_ticks.jsonl";
    ASSERT_TRUE(eng::EventLog::Open(events));
    timer->Start();
    const eng::Color normal = text_->color;
    std::vector<float> scales;
    // 12 s to 5 s left in quarter seconds.
    for (int i = 0; i < 28; ++i) {
        // A quarter second is exact in binary floating point, so 28 steps take off exactly 7 s and
        // the count lands on whole seconds without drift.
        timer->Tick(0.25f);
        // The limit is exclusive: the eighth step reaches 10.0 and still looks normal, and 9.75 is
        // the first warning. That leaves 20 of the 28 steps to fill scales.
        if (timer->timer_count >= 10) {
            EXPECT_FALSE(timer->IsWarning()) << timer->timer_count;
            EXPECT_EQ(text_->color, normal);
            EXPECT_FLOAT_EQ(text_->transform().localScale.x, 1);
        } else {
            EXPECT_TRUE(timer->IsWarning()) << timer->timer_count;
            EXPECT_EQ(text_->color, timer->warnColor);
            scales.push_back(text_->transform().localScale.x);
        }
    }
    // The log is closed before it is read, so that the file is complete.
    eng::EventLog::Close();
    EXPECT_EQ(text_->text, "00:05");
    std::ifstream in(events);
    int ticks = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(R"("event":"sound","clip":"tick")") != std::string::npos) ++ticks;
    EXPECT_EQ(ticks, 5); // as 9, 8, 7, 6 and 5 seconds are left
    // Each second starts big and shrinks back.
    ASSERT_GE(scales.size(), 8u);
    // The samples belong to 9.75, 9.5, 9.25, 9.0, 8.75 and 8.5 s left. Entries 1 to 3 shrink
    // within one second, and entry 5 lies in the next one, after the size has jumped up again.
    EXPECT_GT(scales[1], scales[2]);
    EXPECT_GT(scales[2], scales[3]);
    EXPECT_LT(scales[3], scales[5]);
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
    // Three seconds would bring a running clock from 10 to 7; with isGame false the whole step is
    // ignored.
    timer->Tick(3);
    EXPECT_EQ(timer->GetTime(), 10);
    EXPECT_EQ(text_->text, "00:10");
}

TEST_F(TimeManagerTest, AtPointSixSecondsLeftTheLevelEnds) {
    GameSetting::curLevelId = 1;
    // The manager listens to the clock it wakes beside.
    TimeManager* timer = MakeTimer(5);
    auto* manager = world().CreateObject("GameManager")->AddComponent<GameManager2D>();
    GameSetting::isGame = true;
    timer->SetTime(1);
    // 1 minus 0.4 leaves 0.6, and that is already the end: the level finishes above zero, at a
    // moment when GetTime, which drops the fraction, reads 0.
    timer->Tick(0.4f);
    EXPECT_EQ(timer->GetTime(), 0);
    // No enemy group: the time-out is a win, and it stops the countdown.
    EXPECT_EQ(manager->gameState, GameState::Wined);
    EXPECT_FALSE(GameSetting::isGame);
    timer->Tick(0.4f);
    EXPECT_EQ(timer->GetTime(), 0);
}

} // namespace
