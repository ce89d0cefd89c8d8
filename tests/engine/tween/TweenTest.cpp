/*
 * Checks the easing curves as plain functions first, then tweens running inside a stepped world. A
 * typical test starts a tween on an object or on a getter and setter pair, steps a chosen number
 * of 1/60 second frames and compares the value reached with one worked out by hand. The fixture
 * empties the shared tween list, world and clock before and after every TEST_F, so frame counts
 * begin from zero. Final values are compared with EXPECT_EQ, because a finished tween has to store
 * its target itself and not a rounded sum.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace eng;

namespace {
// Written out by hand: a curve added to Ease is not covered by the two tests that loop over this
// list until it is added here too.
constexpr Ease kAllEases[] = {
    Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce};
} // namespace

// The ends are compared without tolerance. The usual InExpo formula, 2^(10(t-1)), gives about
// 0.001 at 0, so a curve like that has to be pinned at its ends to pass.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(std::string(Easing::Name(e)));
        EXPECT_EQ(Easing::Evaluate(e, 0.f), 0.f);
        EXPECT_EQ(Easing::Evaluate(e, 1.f), 1.f);
        Ease parsed = Ease::Linear;
        // Name and Parse must be inverses. If two curves shared a name, one of them would parse
        // back as the other and fail here.
        ASSERT_TRUE(Easing::Parse(Easing::Name(e), parsed));
        EXPECT_EQ(parsed, e);
    }
}

TEST(Easing, KnownMidpoints) {
    // The expected values follow from the usual formulas: InQuad is 0.5 * 0.5 = 0.25, OutQuad its
    // mirror 1 - 0.25, and OutSine the sine of 45 degrees. OutBounce at 0.5 falls in the second
    // bounce: 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625.
    struct Case {
        Ease ease;
        float at, expected;
    } cases[] = {{Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
                 {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InCubic, 0.5f, 0.125f},
                 {Ease::InOutCubic, 0.5f, 0.5f},    {Ease::OutSine, 0.5f, 0.7071068f},
                 {Ease::OutBounce, 0.5f, 0.765625f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Easing::Name(c.ease)));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.at), c.expected, 1e-5f);
    }
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.f); // backs up before leaving
    Ease e;
    // An unknown name is reported through the return value alone; e has no initial value, so it
    // must not be read here.
    EXPECT_FALSE(Easing::Parse("InFlash", e));
}

TEST_F(TweenTest, EndsExactlyAtTargetWhateverTheEase) {
    // These decimals have no exact binary form, so start plus difference could miss the goal in
    // the last bit. The EXPECT_EQ below passes for all curves when the last step writes the goal
    // itself.
    const Vector3 goal{3.1f, -2.7f, 0.3f};
    for (Ease e : kAllEases) {
        SCOPED_TRACE(std::string(Easing::Name(e)));
        SceneObject* o = Make();
        o->transform().localPosition = {0.1f, 0.2f, 0.f};
        bool done = false;
        Tweens::LocalMove(o->transform(), goal, 0.37f)->SetEase(e).OnComplete([&] { done = true; });
        // 0.37 s is 22.2 frames: after 22 the tween has to be still running, and two more carry it
        // past its end.
        Frames(22);
        EXPECT_FALSE(done);
        Frames(2);
        EXPECT_TRUE(done);
        EXPECT_EQ(o->transform().localPosition, goal);
        Destroy(o);
        // Destroy takes effect at the end of a frame, so one is stepped before the next curve gets
        // its own object.
        Frames(1);
    }
}

TEST_F(TweenTest, EveryKindLandsOnItsValue) {
    SceneObject* o = Make();
    auto* sr = o->AddComponent<SpriteRenderer>();
    float fill = 0.9f, custom = -4.f;
    Tweens::Move(o->transform(), {1.3f, 0.7f, 0}, 0.5f);
    Tweens::Scale(o->transform(), 1.7f, 0.5f);
    Tweens::Rotate(o->transform(), {0, 0, 33.3f}, 0.5f);
    Tweens::ColorTo(*sr, {0.5f, 0.25f, 0.1f, 1}, 0.5f);
    Tweens::Fill(FloatTarget{[&] { return fill; }, [&](const float& v) { fill = v; }, {}, nullptr}, 0.3f,
                 0.5f);
    Tweens::Float([&] { return custom; }, [&](float v) { custom = v; }, 7.7f, 0.5f);
    // Half a second is 30 frames; the extra one absorbs rounding in the summed frame times.
    Frames(31);
    EXPECT_EQ(o->transform().position(), Vector3(1.3f, 0.7f, 0));
    EXPECT_EQ(o->transform().localScale, Vector3(1.7f, 1.7f, 1.7f));
    EXPECT_EQ(o->transform().localEulerAngles.z, 33.3f);
    EXPECT_EQ(sr->color, Color(0.5f, 0.25f, 0.1f, 1));
    EXPECT_EQ(fill, 0.3f);
    EXPECT_EQ(custom, 7.7f);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);

    Tweens::Fade(*sr, 0.2f, 0.25f);
    Frames(16);
    // Red, green and blue must still be what the earlier ColorTo left: a fade moves alpha and
    // nothing else.
    EXPECT_EQ(sr->color, Color(0.5f, 0.25f, 0.1f, 0.2f));
}

TEST_F(TweenTest, HalfWayFollowsTheEase) {
    float v = 0;
    // Both lambdas hold v by reference and the tween is still alive when the test returns, so the
    // fixture has to clear the list without stepping the world first.
    auto t = Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 10.f, 1.f);
    t->SetEase(Ease::InQuad);
    Frames(30);
    // 30 of 60 frames is t = 0.5, and InQuad turns that into 0.25 of the way to 10. A linear tween
    // would read 5.
    EXPECT_NEAR(v, 2.5f, 1e-3f);
    EXPECT_TRUE(t->IsPlaying());
}

TEST_F(TweenTest, LoopCountsAndWhereTheyEnd) {
    // One and a half passes in, the value is 5 whichever way the second pass runs, so it is the
    // end value that tells the types apart. Yoyo finishes back at 0 after an even number of passes
    // and at 10 after an odd one; Restart finishes at 10 for both counts.
    struct Case {
        int loops;
        LoopType type;
        float valueAtOneAndAHalf, end;
    } cases[] = {{2, LoopType::Yoyo, 5.f, 0.f},
                 {3, LoopType::Yoyo, 5.f, 10.f},
                 {4, LoopType::Yoyo, 5.f, 0.f},
                 {2, LoopType::Restart, 5.f, 10.f},
                 {3, LoopType::Restart, 5.f, 10.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        float v = 0;
        int steps = 0, completes = 0;
        auto t = Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 10.f, 1.f);
        t->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
        Frames(90);
        EXPECT_NEAR(v, c.valueAtOneAndAHalf, 1e-3f);
        EXPECT_EQ(steps, 1);
        // Together with the 90 frames already run this goes well past the last pass, so the
        // counters also show that nothing fires after the end. The last pass raises OnStepComplete
        // as well as OnComplete, hence steps equals loops.
        Frames(60 * c.loops);
        EXPECT_EQ(v, c.end);
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t->IsActive());
    }
}

TEST_F(TweenTest, YoyoEndureFlashGoesTowardGreyOnOddPasses) {
    SceneObject* o = Make();
    auto* sr = o->AddComponent<SpriteRenderer>();
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    // Each pass takes 12 frames, so ten take 120 and the 124 stepped below cover them. Ten is
    // even, which is why the sprite finishes on its starting white.
    Tweens::ColorTo(*sr, grey, 0.2f)->SetEase(Ease::Linear).SetLoops(10, LoopType::Yoyo);
    Frames(12); // end of pass 1
    EXPECT_NEAR(sr->color.r, 0.5f, 1e-4f);
    Frames(12); // end of pass 2
    EXPECT_NEAR(sr->color.r, 1.f, 1e-4f);
    Frames(100);
    EXPECT_EQ(sr->color, Color::White());
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    float v = 0;
    bool done = false;
    auto t = Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.5f);
    t->SetLoops(Tween::kInfinite, LoopType::Yoyo).OnComplete([&] { done = true; });
    Frames(600);
    // An endless tween has no end to jump to, so Complete must leave it playing and raise no
    // callback. The 600 frames are 10 s, or 20 passes of half a second.
    t->Complete();
    Frames(1);
    EXPECT_FALSE(done);
    EXPECT_TRUE(t->IsPlaying());
    EXPECT_EQ(t->CompletedLoops(), 20);
}

TEST_F(TweenTest, UnscaledRunsAtTimeScaleZeroAndScaledWaits) {
    float scaled = 0, unscaled = 0;
    Tweens::Float([&] { return scaled; }, [&](float x) { scaled = x; }, 1.f, 0.5f);
    Tweens::Float([&] { return unscaled; }, [&](float x) { unscaled = x; }, 1.f, 0.5f)->SetUnscaled();
    Time::setTimeScale(0);
    Frames(40);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_EQ(unscaled, 1.f);
    Time::setTimeScale(0.5f);
    // At half speed 40 frames advance the scaled tween by a third of a second out of its 0.5, so
    // it is under way but unfinished. The next 30 bring it to about 0.58 s.
    Frames(40);
    EXPECT_GT(scaled, 0.f);
    EXPECT_LT(scaled, 1.f);
    Frames(30);
    EXPECT_EQ(scaled, 1.f);
}

TEST_F(TweenTest, DelayWaitsAndStartValueIsReadWhenItStarts) {
    SceneObject* o = Make();
    Tweens::LocalMoveX(o->transform(), 4.f, 0.5f)->SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(15);
    o->transform().localPosition.x = 2.f; // moved while the tween waits
    // 29 frames in all, one short of the 30 frame delay, so the tween must not have written to x
    // yet.
    Frames(14);
    EXPECT_EQ(o->transform().localPosition.x, 2.f);
    Frames(16);
    // Frame 45 is halfway through the move. From 2 to 4 that gives 3; a start value read when the
    // tween was created would have been 0 and would give 2.
    EXPECT_NEAR(o->transform().localPosition.x, 3.f, 1e-3f);
    Frames(16);
    EXPECT_EQ(o->transform().localPosition.x, 4.f);
}

TEST_F(TweenTest, RelativeAddsToTheStart) {
    SceneObject* o = Make();
    o->transform().localPosition = {1, 1, 0};
    Tweens::LocalMove(o->transform(), {2, -1, 0}, 0.25f)->SetRelative();
    Frames(20);
    // (1, 1, 0) plus (2, -1, 0). Without SetRelative the object would stop at (2, -1, 0).
    EXPECT_EQ(o->transform().localPosition, Vector3(3, 0, 0));
}

TEST_F(TweenTest, UpdateAndCompleteCallbacks) {
    float v = 0;
    int updates = 0, completes = 0;
    Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.25f)
        ->OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completes; });
    Frames(30);
    // 0.25 s is 15 frames with one update in each, the finishing frame included, and none in the
    // 15 frames that follow.
    EXPECT_EQ(updates, 15);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, PauseRewindRestartComplete) {
    float v = 0;
    int completes = 0;
    auto t = Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f);
    // With auto-kill on, the tween would be gone after Complete and the Restart at the end would
    // have nothing to play.
    t->SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    Frames(30);
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    Frames(30);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    t->Play();
    Frames(15);
    EXPECT_NEAR(v, 0.75f, 1e-4f);
    // Rewind writes the start value within the call and leaves the tween paused; it takes Restart
    // to get it moving again.
    t->Rewind();
    EXPECT_EQ(v, 0.f);
    EXPECT_FALSE(t->IsPlaying());
    t->Restart();
    Frames(6);
    EXPECT_NEAR(v, 0.1f, 1e-4f);
    // Complete also acts within the call: the value and the callback are checked with no frame in
    // between.
    t->Complete();
    EXPECT_EQ(v, 1.f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t->IsActive()); // kept: auto-kill is off
    t->Restart();
    Frames(61);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    SceneObject* o = Make();
    auto* sr = o->AddComponent<SpriteRenderer>();
    SceneObject* other = Make("other");
    bool called = false;
    auto colour = Tweens::ColorTo(*sr, Color::Black(), 1.f);
    colour->OnComplete([&] { called = true; }).OnUpdate([&] { called = true; });
    auto move = Tweens::Move(o->transform(), {5, 5, 0}, 1.f);
    move->OnComplete([&] { called = true; });
    auto keep = Tweens::Move(other->transform(), {1, 0, 0}, 1.f);
    Frames(10);
    Destroy(o);
    Frames(1); // the object lives to the end of this frame
    // OnUpdate has already set the flag during the first ten frames. Clearing it after the object
    // is gone means that whatever sets it now is a callback from a tween whose target no longer
    // exists.
    called = false;
    Frames(70);
    EXPECT_FALSE(called);
    EXPECT_FALSE(colour->IsActive());
    EXPECT_FALSE(move->IsActive());
    EXPECT_EQ(other->transform().position(), Vector3(1, 0, 0));
    // 81 frames have run, enough for the one second move of the surviving object to finish and
    // leave the list too.
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetAndById) {
    SceneObject* a = Make("a");
    SceneObject* b = Make("b");
    Tweens::LocalMoveX(a->transform(), 1, 1);
    Tweens::Scale(a->transform(), 2, 1);
    Tweens::LocalMoveX(b->transform(), 1, 1)->SetId("pulse");
    float v = 0;
    Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1, 1)->SetId("pulse");
    Frames(1);
    EXPECT_TRUE(TweenManager::IsTweening(a));
    EXPECT_EQ(TweenManager::KillTarget(a), 2);
    EXPECT_FALSE(TweenManager::IsTweening(a));
    // An id spans targets: this one covers an object's move and a bare float. The true argument
    // finishes them on the way out, so both read 1 after a single frame of a one second tween.
    EXPECT_EQ(TweenManager::Kill("pulse", true), 2);
    EXPECT_EQ(b->transform().localPosition.x, 1.f);
    EXPECT_EQ(v, 1.f);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, JumpArcsAndLands) {
    SceneObject* o = Make();
    float highest = 0;
    // With a linear ease and one jump in 60 frames, the top of the arc falls on frame 30, so a
    // per-frame reading can catch the full 1.5.
    Tweens::LocalJump(o->transform(), {2, 0, 0}, 1.5f, 1, 1.f)->SetEase(Ease::Linear).OnUpdate([&] {
        highest = std::max(highest, o->transform().localPosition.y);
    });
    Frames(30);
    EXPECT_NEAR(o->transform().localPosition.x, 1.f, 1e-3f);
    Frames(31);
    EXPECT_NEAR(highest, 1.5f, 1e-3f);
    EXPECT_EQ(o->transform().localPosition, Vector3(2, 0, 0));
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndComesBack) {
    // A fixed seed makes the shake's random path the same on each run.
    Random::Seed(7);
    SceneObject* o = Make();
    o->transform().localPosition = {1, 2, 0};
    float farthest = 0;
    bool moved = false;
    Tweens::ShakePosition(o->transform(), 0.5f, 0.2f, 10, 90)->OnUpdate([&] {
        Vector3 d = o->transform().localPosition - Vector3(1, 2, 0);
        farthest = std::max(farthest, d.Magnitude());
        moved = moved || d.Magnitude() > 0.01f;
    });
    Frames(31);
    EXPECT_TRUE(moved);
    // The distance is measured from the resting place in all directions together, so x and y may
    // not each use up the full strength.
    EXPECT_LE(farthest, 0.2f + 1e-5f);
    EXPECT_EQ(o->transform().localPosition, Vector3(1, 2, 0));
}

TEST_F(TweenTest, PunchScaleSpringsBack) {
    SceneObject* o = Make();
    float biggest = 1;
    Tweens::PunchScale(o->transform(), {0.5f, 0.5f, 0}, 0.5f, 4)->OnUpdate([&] {
        biggest = std::max(biggest, o->transform().localScale.x);
    });
    Frames(31);
    // Reading 1.2 out of a possible 1.5 proves that the punch was felt without tying the test to
    // the shape of the spring. Afterwards the scale must be exactly one again.
    EXPECT_GT(biggest, 1.2f);
    EXPECT_EQ(o->transform().localScale, Vector3::One());
}
