/*
 * Tests animation from the curve upwards: single curves, the parsing of clip files, and clips
 * playing on the test fighter. The static objects at the top do their work before the tests start,
 * registering the probe's operations under the names that clip events use and arranging for assets
 * to be released at the end. The playing tests start a state, step the world in short or very long
 * frames, and compare the poses or the calls the probe recorded. The main rule under test is that
 * the events a clip passes fire in order, once per pass, whatever the frame length.
 */
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "tests/engine/anim/AnimFixture.h"

using namespace eng;

namespace {
// Clip events hold the operation's name as text, so these names must match the ones written in the
// clips. A new probe method needs an entry here before a clip can call it.
const auto probeType = Register<ClipProbe>("ClipProbe")
                           .Op("OnBeat", &ClipProbe::OnBeat)
                           .Op("Step", &ClipProbe::Step)
                           .Op("SetMoveForward", &ClipProbe::SetMoveForward)
                           .Op("Event_Hit", &ClipProbe::Event_Hit)
                           .Op("ResetAttack", &ClipProbe::ResetAttack);

using Calls = std::vector<std::string>;

// Cached sprites must go before the program's statics do: the sprite registry is a
// function-local static made after the resource cache, so it is destroyed first.
class ReleaseAssets : public ::testing::Environment {
    void TearDown() override {
        // The world goes first, because its objects hold sprites of their own; clearing the cache
        // alone would not release those.
        World::Get().Clear();
        Resources::ClearCache();
    }
};
// The test framework takes ownership of the environment and deletes it, so it must not be deleted
// here. Its TearDown runs once, after the last test.
[[maybe_unused]] const auto* releaseAssets = ::testing::AddGlobalTestEnvironment(new ReleaseAssets);
} // namespace

// Step holds the earlier key until the next one is reached: 0 at time 0.5, but 10 at exactly 1.
// Smooth eases with 3t² - 2t³, so at 0.25 it gives 0.1875 - 0.03125 = 0.15625 of the way to 10, or
// 1.5625. Times outside the keys give the value of the nearest one.
TEST(AnimationCurve, Interpolations) {
    using I = AnimationCurve::Interpolation;
    const std::vector<AnimationCurve::Key> keys{{0, 0}, {1, 10}, {2, 10}, {3, 0}};
    struct Case {
        I interp;
        float at, expected;
    } cases[] = {{I::Step, 0.5f, 0},       {I::Step, 1.f, 10},    {I::Step, 2.9f, 10},
                 {I::Linear, 0.25f, 2.5f}, {I::Linear, 2.5f, 5},  {I::Smooth, 0.25f, 1.5625f},
                 {I::Smooth, 0.5f, 5},     {I::Smooth, 1.5f, 10}, {I::Linear, -1.f, 0},
                 {I::Linear, 9.f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_NEAR(AnimationCurve(keys, c.interp).Evaluate(c.at), c.expected, 1e-5f);
    }
}

// Covers an unknown property, an unknown interpolation, a key without a time, a value that is not
// a number, a sprite that does not exist, an event without an operation, the wrong root element
// and a tag left open. A null clip without a message would leave the reader of the log with
// nothing to go on.
TEST(AnimationClipFile, RejectsBrokenClips) {
    const char* broken[] = {
        "<AnimationClip><Curve path='a' property='wobble'><Key t='0' v='1'/></Curve></AnimationClip>",
        "<AnimationClip><Curve path='a' property='position.x' interpolation='bouncy'/></AnimationClip>",
        "<AnimationClip><Curve path='a' property='position.x'><Key v='1'/></Curve></AnimationClip>",
        "<AnimationClip><Curve path='a' property='position.x'><Key t='0' v='x'/></Curve></AnimationClip>",
        "<AnimationClip><Curve path='a' property='sprite'><Key t='0' "
        "v='Nowhere/none'/></Curve></AnimationClip>",
        "<AnimationClip><Event t='0.1'/></AnimationClip>",
        "<Clip/>",
        "<AnimationClip>",
    };
    for (const char* text : broken) {
        std::string error;
        EXPECT_EQ(AnimationClip::FromXml(text, "broken", error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(AnimationClipFile, ReadsTheTestAttack) {
    auto clip = Resources::Load<AnimationClip>("Animation/Test/Attack");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 0.4f);
    EXPECT_FALSE(clip->loop);
    ASSERT_EQ(clip->events.size(), 3u);
    EXPECT_EQ(clip->events[0].operation, "SetMoveForward");
    // std::get throws if the argument was read as another type, so this checks the type as well as
    // the value.
    EXPECT_EQ(std::get<float>(clip->events[0].arg), 1.5f);
    // monostate stands for an event that passes no argument.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(clip->events[1].arg));
    EXPECT_EQ(clip->bindings.size(), 3u); // body/arm, body, fx
}

TEST_F(AnimTest, ClipKeysEveryKindOfProperty) {
    animator->Play("atk1");
    const auto armA = Resources::Load<Sprite>("Animation/Test/ArmA");
    const auto armB = Resources::Load<Sprite>("Animation/Test/ArmB");
    ASSERT_NE(armA, nullptr);
    ASSERT_NE(armB, nullptr);
    Transform& armT = arm->transform();
    // The green and scale figures fit straight lines that peak at 0.2 s: green falls from 1 to 0.5
    // and returns by 0.4 s, and scale rises from 1 to 1.2 and returns. At 3 frames, 0.05 s, that
    // is a quarter of the way: 1 - 0.125 = 0.875 and 1 + 0.05 = 1.05. The arm's angle, its sprite
    // and the effect's active flag jump instead, so they are compared exactly.
    struct Check {
        int frames; // cumulative
        float armZ;
        const Sprite* sprite;
        float bodyG, bodyScaleX;
        bool fxActive;
    } checks[] = {{0, 0, armA.get(), 1, 1, false},
                  {3, 0, armA.get(), 0.875f, 1.05f, false},
                  {9, -45, armA.get(), 0.625f, 1.15f, false},
                  {15, 90, armB.get(), 0.625f, 1.15f, true},
                  {21, 90, armB.get(), 0.875f, 1.05f, false}};
    int at = 0;
    for (const Check& c : checks) {
        // The table counts from the start, so only the difference is stepped. The first row steps
        // nothing and checks the pose that Play itself applied.
        Frames(c.frames - at);
        at = c.frames;
        SCOPED_TRACE(at);
        EXPECT_EQ(animator->CurrentStateName(), "atk1");
        EXPECT_EQ(armT.localEulerAngles.z, c.armZ);
        EXPECT_EQ(arm->sprite.get(), c.sprite);
        EXPECT_NEAR(body->color.g, c.bodyG, 2e-3f);
        EXPECT_NEAR(body->transform().localScale.x, c.bodyScaleX, 2e-3f);
        EXPECT_EQ(fx->activeSelf(), c.fxActive);
    }
}

// The frame is 1 s against a blow of 0.4 s. The 0.6 s left over is not played into idle, or idle's
// own beat event would show up among the calls.
TEST_F(AnimTest, EventsFireOnceUnderALongFrame) {
    animator->Play("atk1");
    Frames(1, 1.0f); // the whole blow and more in one frame
    EXPECT_EQ(probe->calls, (Calls{"SetMoveForward:1.5", "Event_Hit", "ResetAttack"}));
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    Frames(10);
    EXPECT_EQ(probe->calls.size(), 3u);
}

TEST_F(AnimTest, EventsFireOnceEveryFrameRate) {
    for (float dt : {1 / 30.f, 1 / 60.f, 1 / 144.f, 0.4f}) {
        SCOPED_TRACE(dt);
        probe->calls.clear();
        animator->Play("atk1");
        // Enough frames to pass the end of the 0.4 s blow at each rate: 14 frames at 1/30 s make
        // about 0.47 s, and at 0.4 s a frame it takes 2. The last rate puts the end of the clip
        // right on a frame boundary, where an event could be lost or fired twice.
        Frames(static_cast<int>(0.45f / dt) + 1, dt);
        EXPECT_EQ(probe->calls, (Calls{"SetMoveForward:1.5", "Event_Hit", "ResetAttack"}));
    }
}

TEST_F(AnimTest, LoopingClipFiresItsEventsEveryPass) {
    animator->SetBool("run", true);
    Frames(1, 0); // take the transition without time passing
    ASSERT_EQ(animator->CurrentStateName(), "run");
    // A pass of the run lasts 0.5 s, so 1.25 s is two and a half passes. With two steps in each,
    // that makes five calls, ending on a left.
    Frames(1, 1.25f);
    EXPECT_EQ(probe->calls, (Calls{"Step:left", "Step:right", "Step:left", "Step:right", "Step:left"}));
    probe->calls.clear();
    // Begins half-way through a pass, so the first step heard is the right one. 60 frames add two
    // passes to the 2.5 already played, which gives the 4.5 below.
    Frames(60); // two more passes, frame by frame
    EXPECT_EQ(probe->calls, (Calls{"Step:right", "Step:left", "Step:right", "Step:left"}));
    EXPECT_NEAR(animator->NormalizedTime(), 4.5f, 1e-3f);
}

TEST_F(AnimTest, AnOperationThatLeavesTheStateStopsTheRestOfTheClip) {
    // Changes the state from inside an event, while the same long frame still has ResetAttack to
    // fire. That event belongs to the state just left and must be dropped.
    probe->onHit = [this] { animator->Play("idle"); };
    animator->Play("atk1");
    Frames(1, 1.0f);
    EXPECT_EQ(probe->calls, (Calls{"SetMoveForward:1.5", "Event_Hit"}));
    EXPECT_EQ(animator->CurrentStateName(), "idle");
}

// Covers both orders: the leg is gone before the state that moves it starts, and the body goes
// while the blow that moves it is already playing. The other parts must keep moving and the state
// must still end.
TEST_F(AnimTest, MissingOrDestroyedPartsAreSkipped) {
    Destroy(legL);
    Frames(1);
    animator->Play("run", 0.5f);
    Frames(3);
    EXPECT_NE(legR->transform().localEulerAngles.z, 0.f);
    animator->Play("atk1");
    Destroy(&body->gameObject()); // and its arm with it
    // More than the 24 frames of the blow, so it must have run out and returned to idle without
    // its body. The body and arm pointers must not be used from here on.
    Frames(30);
    EXPECT_EQ(animator->CurrentStateName(), "idle");
}
