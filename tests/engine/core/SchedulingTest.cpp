/*
 * Tests the engine's timed calls, coroutines and events by driving a world one frame at a time and
 * comparing what two small components recorded with what should have happened by then. Ticker
 * counts its calls and logs the steps its routines reach; Listener logs the values an event hands
 * it. Time moves on only when a test runs Frames, at 1/60 s a frame, so each expectation follows
 * from a frame count. Both components are registered under a name before the tests run.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "support/WorldFixture.h"

namespace {

class Ticker : public eng::Component {
public:
    int ticks = 0;
    std::vector<std::string> steps;
    void Tick() { ++ticks; }

    eng::Routine Scaled(float s) {
        steps.push_back("begin");
        co_await eng::Wait(s);
        steps.push_back("scaled done");
    }
    eng::Routine Unscaled(float s) {
        co_await eng::WaitUnscaled(s);
        steps.push_back("unscaled done");
    }
    eng::Routine Inner() {
        steps.push_back("inner begin");
        co_await eng::NextFrame{};
        steps.push_back("inner end");
    }
    eng::Routine Outer() {
        steps.push_back("outer begin");
        co_await Inner();
        steps.push_back("outer end");
        // The condition reads ticks through this, so the routine must not outlive its component.
        co_await eng::WaitUntil([this] { return ticks >= 3; });
        steps.push_back("until done");
    }
    eng::Routine Throws() {
        co_await eng::NextFrame{};
        throw std::runtime_error("broken step");
    }
};

// Ties the string "Tick" to the method; Invoke, InvokeRepeating, IsInvoking and CancelInvoke name
// the call by that string.
const auto tickerType = eng::Register<Ticker>("SchedulingTicker").Op("Tick", &Ticker::Tick);

using SchedulingTest = WorldFixture;

TEST_F(SchedulingTest, TimedCallsRunInScaledTimeAndStopWithTheirComponent) {
    auto* t = world().CreateObject("T")->AddComponent<Ticker>();
    t->Invoke("Tick", 0.5f);
    t->InvokeRepeating("Tick", 1.0f, 1.0f);
    Frames(29); // 0.483 s
    EXPECT_EQ(t->ticks, 0);
    // Now 31 frames, or 0.517 s, have run: past the single call at 0.5 s but short of the first
    // repeat at 1.0 s.
    Frames(2);
    EXPECT_EQ(t->ticks, 1);
    eng::Time::setTimeScale(0);
    Frames(200);
    EXPECT_EQ(t->ticks, 1) << "timed calls wait while the game is paused";
    eng::Time::setTimeScale(1);
    // The 200 paused frames add nothing, so scaled time is 31 + 90 = 121 frames, or 2.017 s. The
    // repeats at 1.0 s and 2.0 s join the single call to make 3.
    Frames(90); // to 2.0 s of scaled time
    EXPECT_EQ(t->ticks, 3);
    EXPECT_TRUE(t->IsInvoking("Tick"));
    t->CancelInvoke("Tick");
    EXPECT_FALSE(t->IsInvoking("Tick"));
    Frames(120);
    EXPECT_EQ(t->ticks, 3);

    auto* u = world().CreateObject("U")->AddComponent<Ticker>();
    // With no delay and a 0.1 s period, several calls would fall due in the 30 frames below if the
    // destroyed owner did not end them.
    u->InvokeRepeating("Tick", 0, 0.1f);
    world().Destroy(&u->gameObject());
    Frames(30); // must neither tick nor touch the freed component
}

TEST_F(SchedulingTest, ScaledWaitsStopAtTimeScaleZeroUnscaledOnesDoNot) {
    auto* t = world().CreateObject("T")->AddComponent<Ticker>();
    t->StartCoroutine(t->Scaled(0.25f));
    t->StartCoroutine(t->Unscaled(0.25f));
    EXPECT_EQ(t->steps, std::vector<std::string>{"begin"}) << "a routine runs at once up to its first wait";
    eng::Time::setTimeScale(0);
    // 0.5 s of real frames is twice the unscaled wait, while the scaled wait has used up none of
    // its 0.25 s.
    Frames(30);
    EXPECT_EQ(t->steps, (std::vector<std::string>{"begin", "unscaled done"}));
    eng::Time::setTimeScale(1);
    // 15 frames make exactly 0.25 s; the sixteenth leaves room for rounding.
    Frames(16);
    EXPECT_EQ(t->steps.back(), "scaled done");
}

TEST_F(SchedulingTest, AwaitedRoutineRunsToItsEndFirst) {
    auto* t = world().CreateObject("T")->AddComponent<Ticker>();
    t->StartCoroutine(t->Outer());
    EXPECT_EQ(t->steps, (std::vector<std::string>{"outer begin", "inner begin"}));
    // One frame finishes Inner and also carries Outer on to its next wait, with no extra frame
    // between the two. That wait holds because ticks is still 0.
    Frames(1);
    EXPECT_EQ(t->steps, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
    t->ticks = 3;
    Frames(1);
    EXPECT_EQ(t->steps.back(), "until done");
}

TEST_F(SchedulingTest, RoutinesEndWithTheirOwnerAndErrorsStopOnlyTheirRoutine) {
    auto* t = world().CreateObject("T")->AddComponent<Ticker>();
    t->StartCoroutine(t->Scaled(1.0f));
    t->StartCoroutine(t->Throws());
    // Throws fails when it resumes after its first frame. Scaled(1.0f) needs about 60 frames, so
    // it is the one routine still counted.
    Frames(2);
    EXPECT_TRUE(Logged("broken step"));
    EXPECT_EQ(world().scheduler().RoutineCount(), 1u);
    world().Destroy(&t->gameObject());
    Frames(1);
    EXPECT_EQ(world().scheduler().RoutineCount(), 0u);
}

class Listener : public eng::Component {
public:
    // Must be set before the event is raised, since OnValue reaches through it to remove itself.
    eng::Event<int>* source = nullptr;
    std::vector<int> got;
    void OnValue(int v) {
        got.push_back(v);
        source->Remove(this, &Listener::OnValue); // leaves during the raise
    }
    // The added 100 shows in the log which handler ran: a raise of 7 is logged as 107 here and as
    // 7 by OnValue.
    void Other(int v) { got.push_back(100 + v); }
};
const auto listenerType = eng::Register<Listener>("SchedulingListener");

TEST_F(SchedulingTest, EventsMatchObjectAndHandlerAndSurviveRemovalDuringRaise) {
    eng::Event<int> ev;
    ev.Raise(1); // nobody listens: nothing happens
    auto* a = world().CreateObject("A")->AddComponent<Listener>();
    auto* b = world().CreateObject("B")->AddComponent<Listener>();
    a->source = b->source = &ev;
    ev.Add(a, &Listener::OnValue);
    ev.Add(a, &Listener::Other);
    ev.Add(b, &Listener::OnValue);
    // a's OnValue removes itself while the raise is under way, yet the two handlers after it must
    // still be called, each once.
    ev.Raise(7);
    EXPECT_EQ(a->got, (std::vector<int>{7, 107}));
    EXPECT_EQ(b->got, (std::vector<int>{7}));
    ev.Raise(8);
    EXPECT_EQ(a->got, (std::vector<int>{7, 107, 108})) << "only (a, OnValue) was removed";
    EXPECT_EQ(ev.Count(), 1u);

    ev.Add(b, &Listener::Other);
    world().Destroy(&b->gameObject());
    Frames(1);
    ev.Raise(9); // b is gone: its handler is skipped, never called on freed memory
    EXPECT_EQ(a->got.back(), 109);
}

} // namespace
