/*
 * Checks the arithmetic that turns elapsed time into frame numbers, with no sprite or object
 * involved. Advance changes the caller's timer and index in place and returns whether it moved on.
 * The second test feeds it from UiStepTime while the clock stands still.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/presentation/SpriteFrameStep.h"

namespace {
// Speed is in frames per second, so at 4 a frame lasts 0.25 s: a timer of 0.25 plus 0.125 passes
// that and keeps 0.125. Bringing an index back into range, 5 in a set of 2, does not count as a
// move.
struct StepCase {
    const char* what;
    float timer, dt, speed;
    int frames, index;
    int expectIndex;
    float expectTimer;
    bool moved;
};

// Times are powers of two so that the sums are exact.
const StepCase kSteps[] = {
    {"below a frame's length", 0, 0.125f, 4, 3, 0, 0, 0.125f, false},
    {"equal is not enough", 0.125f, 0.125f, 4, 3, 0, 0, 0.25f, false},
    {"past it: one frame, excess kept", 0.25f, 0.125f, 4, 3, 0, 1, 0.125f, true},
    {"a long step moves one frame only", 0, 1.0f, 4, 3, 1, 2, 0.75f, true},
    {"past the last frame wraps", 0.25f, 0.125f, 4, 3, 2, 0, 0.125f, true},
    {"an index beyond the set wraps", 0, 0, 4, 2, 5, 0, 0, false},
    {"no speed never moves", 0, 8, 0, 3, 1, 1, 8, false},
};
} // namespace

TEST(SpriteFrameStepTest, AdvancesOnlyPastAFrameAndKeepsTheExcess) {
    for (const StepCase& c : kSteps) {
        // Advance writes to both, so each case works on copies of the constant table's values.
        float timer = c.timer;
        int index = c.index;
        EXPECT_EQ(SpriteFrameStep::Advance(timer, index, c.frames, c.speed, c.dt), c.moved) << c.what;
        EXPECT_EQ(index, c.expectIndex) << c.what;
        EXPECT_FLOAT_EQ(timer, c.expectTimer) << c.what;
    }
}

TEST(SpriteFrameStepTest, IsUpdateKeepsUiFramesRunningAtTimeScaleZero) {
    // There is no fixture here, so the test resets the shared world and clock itself, and the
    // clock again at the end, or the zero time scale would reach later tests.
    eng::World::Get().Clear();
    eng::Time::Reset();
    eng::Time::setTimeScale(0);
    eng::World::Get().Step(0.02f);
    EXPECT_EQ(eng::Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(SpriteFrameStep::UiStepTime(true), 0.02f);
    EXPECT_EQ(SpriteFrameStep::UiStepTime(false), 0.0f);

    // Eight frames of 0.02 s at 10 frames per second: the fixed step gets through one frame.
    float runTimer = 0, frozenTimer = 0;
    int running = 0, frozen = 0;
    for (int i = 0; i < 8; ++i) {
        SpriteFrameStep::Advance(runTimer, running, 4, 10, SpriteFrameStep::UiStepTime(true));
        SpriteFrameStep::Advance(frozenTimer, frozen, 4, 10, SpriteFrameStep::UiStepTime(false));
    }
    EXPECT_EQ(running, 1);
    EXPECT_EQ(frozen, 0);
    eng::Time::Reset();
}
