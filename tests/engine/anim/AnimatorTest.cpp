/*
 * Drives the test fighter's state machine through its parameters and checks which state it is in
 * and how far along. Tests set a parameter or call Play, step the world, then read the state name
 * and the normalised time, in which 1 is one full pass of the clip. Transitions are taken while
 * the world steps, not when a parameter is set, so a Frames call stands between cause and effect.
 * The last test needs no fighter and checks only how controller files are parsed.
 */
#include <string>

#include "engine/core/LoadContext.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/anim/AnimFixture.h"

using namespace eng;

TEST_F(AnimTest, StartsInTheDefaultState) {
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    EXPECT_TRUE(animator->IsName("idle"));
    EXPECT_TRUE(animator->IsTag("idle"));
    EXPECT_FALSE(animator->IsTag("run"));
    EXPECT_EQ(animator->NormalizedTime(), 0.f);
    EXPECT_TRUE(animator->HasParameter("atk"));
    EXPECT_FALSE(animator->HasParameter("nothing"));
    // An unknown parameter is neither created nor an error, and reading it gives 0.
    animator->SetInteger("nothing", 3); // ignored
    EXPECT_EQ(animator->GetInteger("nothing"), 0);
}

// From idle only 1 starts a blow. The value 2 leaves idle alone, because the second blow is
// reached from atk1, as the next test shows.
TEST_F(AnimTest, IntConditionsPickTheBlow) {
    struct Case {
        int atk;
        const char* expected;
    } cases[] = {{0, "idle"}, {1, "atk1"}, {2, "idle"}, {-1, "idle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atk);
        // Starts each case from idle, whatever state the one before ended in.
        animator->Play("idle");
        animator->SetInteger("atk", c.atk);
        EXPECT_EQ(animator->GetInteger("atk"), c.atk);
        Frames(1);
        EXPECT_EQ(animator->CurrentStateName(), c.expected);
    }
}

TEST_F(AnimTest, ComboWaitsForItsExitTime) {
    animator->SetInteger("atk", 1);
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "atk1");
    animator->SetInteger("atk", 2);
    Frames(10); // 10 of the 24 frames: not yet half-way
    EXPECT_EQ(animator->CurrentStateName(), "atk1");
    EXPECT_LT(animator->NormalizedTime(), 0.5f);
    // Now 13 of 24 frames, about 0.54 and past the half-way exit time. The 2 set earlier still
    // holds, so the transition is taken without setting it again.
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "atk2");
    EXPECT_TRUE(animator->IsTag("atk"));
}

// At 60 frames a second 0.4 s is 24 frames and 0.2 s is 12, so each case first stops one frame
// short of the end.
TEST_F(AnimTest, ExitTimeEndsAOneShotState) {
    struct Case {
        const char* state;
        int lastFrameIn; // the blow lasts 0.4 s at speed 1, 0.2 s at speed 2
    } cases[] = {{"atk1", 23}, {"atk2", 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        animator->Play(c.state);
        Frames(c.lastFrameIn);
        EXPECT_EQ(animator->CurrentStateName(), c.state);
        EXPECT_LT(animator->NormalizedTime(), 1.f);
        // Two frames rather than one leave room for rounding at the boundary. Idle has then only
        // just begun, so its time must be near 0 and not carried over from the blow.
        Frames(2);
        EXPECT_EQ(animator->CurrentStateName(), "idle");
        EXPECT_LT(animator->NormalizedTime(), 0.1f);
    }
}

// The steps form a chain: each starts in the state the one before left. Either the bool or a high
// enough speed is enough to run, and going back to idle needs both gone. So a speed of 0.9 keeps
// the run going after the bool is cleared, and the bool keeps it going at 0.1.
TEST_F(AnimTest, BoolAndFloatConditions) {
    struct Step {
        bool run;
        float speed;
        const char* expected;
    } steps[] = {{true, 0, "run"},     {false, 0.9f, "run"}, {false, 0.2f, "idle"},
                 {false, 0.7f, "run"}, {true, 0.1f, "run"},  {false, 0.1f, "idle"}};
    for (const Step& s : steps) {
        animator->SetBool("run", s.run);
        animator->SetFloat("speed", s.speed);
        Frames(1);
        EXPECT_EQ(animator->CurrentStateName(), s.expected) << s.run << " " << s.speed;
        EXPECT_EQ(animator->GetBool("run"), s.run);
        EXPECT_EQ(animator->GetFloat("speed"), s.speed);
    }
}

TEST_F(AnimTest, TriggersAreUsedUpByTheTransitionThatTakesThem) {
    animator->SetTrigger("damage");
    EXPECT_TRUE(animator->IsTriggerSet("damage"));
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "damage");
    EXPECT_FALSE(animator->IsTriggerSet("damage"));
    Frames(5);
    EXPECT_EQ(animator->CurrentStateName(), "damage"); // not taken again
    // The flinch lasts 0.3 s, or 18 frames, so 5 frames in it stands at about 0.28, well above the
    // start to which the second hit must return it.
    float before = animator->NormalizedTime();
    EXPECT_GT(before, 0.f);

    animator->SetTrigger("damage"); // a second hit restarts the flinch
    Frames(1);
    EXPECT_LT(animator->NormalizedTime(), before);
    EXPECT_FALSE(animator->IsTriggerSet("damage"));

    animator->SetTrigger("damage");
    // Taken back before a frame has run, so no transition sees it. The 30 frames that follow
    // outlast the 18 of the flinch, and the state falls back to idle.
    animator->ResetTrigger("damage");
    Frames(30);
    EXPECT_EQ(animator->CurrentStateName(), "idle");
}

TEST_F(AnimTest, TriggerWaitsWhileNoTransitionCanTakeIt) {
    animator->SetTrigger("dodge");
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "dodge");
    // The trigger is not dropped when the current state has no use for it; it stays set until some
    // transition takes it.
    animator->SetTrigger("dodge"); // dodge does not lead to itself
    Frames(30);
    EXPECT_EQ(animator->CurrentStateName(), "dodge");
    EXPECT_TRUE(animator->IsTriggerSet("dodge"));
    // The frame that enters a state adds no time to it: the 30 frames since then give 0.5 of a
    // one-second state, where one more would give about 0.517.
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-3f);
    int frames = 0;
    // The limit of 40 makes a state that never ends fail the test instead of hanging it.
    while (animator->IsName("dodge") && frames < 40) {
        Frames(1);
        ++frames;
    }
    // The one-second state ends; the waiting trigger sends it straight back.
    EXPECT_NEAR(frames, 30, 1);
    // The step that ends the dodge does not also start the next one. Idle is seen for one frame,
    // and the following step takes the waiting trigger from there.
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "dodge");
    EXPECT_FALSE(animator->IsTriggerSet("dodge"));
}

// Normalised time is not cut off at 1: the whole part counts finished passes and the fraction is
// the place in the current one. It goes on counting past the end of a state that no transition
// leaves.
TEST_F(AnimTest, NormalisedTimeCountsPasses) {
    Frames(90);
    EXPECT_NEAR(animator->NormalizedTime(), 1.5f, 1e-3f); // looping idle: half-way through pass two
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"OnBeat:1", "OnBeat:1"}));

    animator->SetInteger("atk", 9); // holds the flinch past its end
    animator->Play("damage");
    // 36 frames are 0.6 s, twice the 0.3 s of the flinch, hence 2.
    Frames(36);
    EXPECT_EQ(animator->CurrentStateName(), "damage");
    EXPECT_NEAR(animator->NormalizedTime(), 2.f, 1e-3f);
    EXPECT_EQ(body->color.a, 1.f); // the pose holds the last key
}

// Play sets the state, the time and the pose at once, so the legs are checked without stepping a
// frame. A state name the controller does not have leaves the current state as it is.
TEST_F(AnimTest, PlayJumpsAndPoses) {
    animator->Play("run", 0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "run");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(legL->transform().localEulerAngles.z, 30.f);
    EXPECT_FLOAT_EQ(legR->transform().localEulerAngles.z, -30.f);
    animator->Play("nowhere");
    EXPECT_EQ(animator->CurrentStateName(), "run");
}

TEST_F(AnimTest, DisabledAnimatorDoesNothing) {
    // Stops a quarter of the way through idle, before its beat event. The probe must then still be
    // empty after the 60 disabled frames, in which the beat would have come.
    Frames(15);
    const float time = animator->NormalizedTime();
    const float bob = body->transform().localPosition.y;
    animator->SetEnabled(false);
    animator->SetTrigger("damage");
    Frames(60);
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    EXPECT_EQ(animator->NormalizedTime(), time);
    EXPECT_EQ(body->transform().localPosition.y, bob);
    EXPECT_TRUE(probe->calls.empty());
    // Parameters can still be set while the animator is disabled. The trigger waits, and the first
    // enabled frame takes it.
    EXPECT_TRUE(animator->IsTriggerSet("damage"));

    animator->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "damage");
}

TEST_F(AnimTest, InactiveObjectIsNotAnimated) {
    root->SetActive(false);
    Frames(60);
    EXPECT_EQ(animator->NormalizedTime(), 0.f);
    // An inactive object is not even counted by the system; activating it brings it back, and its
    // time runs on from 0.
    EXPECT_EQ(AnimatorSystem::Count(), 0u);
    root->SetActive(true);
    Frames(30);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-3f);
}

TEST_F(AnimTest, RunsOnScaledTimeAtItsSpeed) {
    Time::setTimeScale(0);
    Frames(30);
    EXPECT_EQ(animator->NormalizedTime(), 0.f);
    Time::setTimeScale(1);
    animator->speed = 2;
    // 15 frames are 0.25 s; at speed 2 that is half of the one-second idle.
    Frames(15);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-3f);
}

// Sets the fields through the type registry and as text, the way values from data files arrive,
// instead of calling SetController.
TEST_F(AnimTest, ControllerFieldLoadsByPath) {
    SceneObject* o = World::Get().CreateObject("other");
    auto* a = o->AddComponent<Animator>();
    const TypeInfo* type = TypeRegistry::Find("Animator");
    ASSERT_NE(type, nullptr);
    LoadContext ctx("test");
    type->FindField("controller")->set(*a, "Animation/Test/Fighter", ctx);
    type->FindField("speed")->set(*a, "0.5", ctx);
    EXPECT_TRUE(ctx.errors.empty());
    // One second at speed 0.5 covers half of the idle clip.
    Frames(60);
    EXPECT_EQ(a->CurrentStateName(), "idle");
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-3f);
    // Done last because errors pile up in the same context: the check above needs it empty, and
    // this path must add exactly one.
    type->FindField("controller")->set(*a, "Animation/Test/Missing", ctx);
    EXPECT_EQ(ctx.errors.size(), 1u);
}

// The texts stand for, in order: no states, a transition to an unknown state, a condition on an
// undeclared parameter, "equals" on a float, a parameter declared twice, a clip that does not
// exist, an unknown default state and an unknown parameter type. Each must give a null controller
// and a message.
TEST(AnimatorControllerFile, RejectsBrokenControllers) {
    const char* broken[] = {
        "<AnimatorController/>",
        "<AnimatorController><State name='a'><Transition to='b'/></State></AnimatorController>",
        "<AnimatorController><State name='a'><Transition to='a'><Condition param='x'/></Transition></State>"
        "</AnimatorController>",
        "<AnimatorController><Parameters><Float name='f'/></Parameters><State name='a'><Transition to='a'>"
        "<Condition param='f' mode='equals' value='1'/></Transition></State></AnimatorController>",
        "<AnimatorController><Parameters><Int name='i'/><Int name='i'/></Parameters><State name='a'/>"
        "</AnimatorController>",
        "<AnimatorController><State name='a' clip='Animation/Test/Missing'/></AnimatorController>",
        "<AnimatorController default='b'><State name='a'/></AnimatorController>",
        "<AnimatorController><Parameters><Vector name='v'/></Parameters><State "
        "name='a'/></AnimatorController>",
    };
    for (const char* text : broken) {
        std::string error;
        EXPECT_EQ(AnimatorController::FromXml(text, "broken", error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}
