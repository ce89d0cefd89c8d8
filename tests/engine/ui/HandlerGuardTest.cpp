/*
 * Makes handlers of many kinds throw and checks that the engine logs the fault and carries on. The
 * fixture replaces the log sink with one that collects lines in errors, and puts a Thrower on a
 * panel covering the canvas. Each case triggers one handler by a tap, a drag, a timed call, a
 * routine, a tween or a message; then six frames are stepped. The collected lines must name the
 * handler and its object, and the Thrower's update count must show that no frame was cut short.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using eng::PointerEventData;
using eng::Vector2;

namespace {
// Its operation throws; its Update counts the frames that ran.
class Thrower : public eng::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
    void Boom() { throw std::runtime_error("boom"); }
    // An int is not a std::exception, so a guard that catches only that type would let this one
    // through.
    void BoomUnknown() { throw 7; }
    eng::Routine Later() {
        // The wait moves the throw to a later resume, so it comes out of the code that runs
        // routines and not out of the caller that started this one.
        co_await eng::NextFrame{};
        throw std::runtime_error("boom");
    }
    eng::Routine Waits() {
        // Here the condition throws, not the routine's body. The comma expression gives the lambda
        // a bool to return after Boom, which is void, and the check on updates holds the throw
        // back until an Update has run.
        co_await eng::WaitUntil([this] { return updates > 0 && (Boom(), true); });
    }
};
// Registration makes the operations callable by name, which Invoke, SendMessage and the binding
// below rely on. The log shows this registered name, GuardThrower, and not the C++ class name.
const auto throwerType = eng::Register<Thrower>("GuardThrower")
                             .Op("Boom", &Thrower::Boom)
                             .Op("BoomUnknown", &Thrower::BoomUnknown);
} // namespace

class HandlerGuardTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::TweenManager::Install();
        eng::TweenManager::KillAll();
        // The sink keeps lines of every level and captures this, so it has to be taken out again
        // before the fixture goes away.
        previous_ = eng::Log::SetSink([this](eng::LogLevel, const std::string& l) { errors.push_back(l); });
        // Everything the cases build hangs under this panel. That gives the paths their
        // Canvas/Panel start and lets the cleanup find it all through the panel's children.
        panel = eng::UiFactory::CreateRect(root, "Panel", {0, 0}, {1280, 720});
        thrower = panel->AddComponent<Thrower>();
    }
    void TearDown() override {
        // Tweens go first, while their targets still exist; the old sink returns before the base
        // class takes the canvas down.
        eng::TweenManager::KillAll();
        eng::Log::SetSink(std::move(previous_));
        UiFixture::TearDown();
    }
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }
    void Drag(Vector2 from, Vector2 to) {
        Down(from);
        Move(to);
        Up(to);
    }
    // The image gives the trigger a 200 by 200 area in the middle of the canvas for the pointer to
    // hit.
    eng::EventTrigger* Trigger(const char* name) {
        auto* img = eng::UiFactory::CreateImage(panel, name, {0, 0}, {200, 200});
        return img->gameObject().AddComponent<eng::EventTrigger>();
    }
    // One handler serves all pointer events, so any difference in the log comes from how the event
    // was dispatched.
    static void Throw(PointerEventData&) { throw std::runtime_error("boom"); }

    std::vector<std::string> errors;
    eng::SceneObject* panel = nullptr;
    Thrower* thrower = nullptr;

private:
    eng::Log::Sink previous_;
};

// Every kind of dispatched handler, made to throw: the log names the handler and the
// object's path, and the frames after it run.
TEST_F(HandlerGuardTest, AThrowingHandlerOfEachKindIsLoggedWithNameAndPathAndTheFrameGoesOn) {
    // The act field sets up the object and sets off the fault; handler and path are the two texts
    // that must then appear together in one log line.
    struct Case {
        const char* kind;
        std::function<void()> act;
        std::string handler;
        std::string path;
    };
    const Vector2 centre = At(0, 0);
    // The lambdas run later, in the loop. Building the list creates no objects, so the cases do
    // not cover each other on screen.
    const std::vector<Case> cases = {
        {"button press",
         [&] {
             auto* b = eng::UiFactory::CreateButton(panel, "Ok", {0, 0}, {200, 100}, "OK");
             b->onClick.Add(this, [] { throw std::runtime_error("boom"); });
             Tap(centre);
         },
         "Button.onClick", "Canvas/Panel/Ok"},
        {"button binding",
         [&] {
             // A binding acts on another object than the button. The log is expected to carry the
             // binding's own text and the path of its target, Canvas/Panel, and not
             // Canvas/Panel/Bound.
             auto* b = eng::UiFactory::CreateButton(panel, "Bound", {0, 0}, {200, 100}, "OK");
             eng::Binding bind;
             bind.target = panel;
             bind.component = "GuardThrower";
             bind.operation = "Boom";
             bind.text = "Canvas/Panel:GuardThrower.Boom";
             b->onClickBindings.push_back(bind);
             Tap(centre);
         },
         "Canvas/Panel:GuardThrower.Boom", "Canvas/Panel"},
        {"click",
         [&] {
             Trigger("Clicked")->pointerClick.Add(this, &HandlerGuardTest::Throw);
             Tap(centre);
         },
         "EventTrigger.OnPointerClick", "Canvas/Panel/Clicked"},
        {"press",
         [&] {
             Trigger("Pressed")->pointerDown.Add(this, &HandlerGuardTest::Throw);
             Tap(centre);
         },
         "EventTrigger.OnPointerDown", "Canvas/Panel/Pressed"},
        {"drag",
         [&] {
             Trigger("Dragged")->beginDrag.Add(this, &HandlerGuardTest::Throw);
             Drag(centre, At(60, 0));
         },
         "EventTrigger.OnBeginDrag", "Canvas/Panel/Dragged"},
        {"drop",
         [&] {
             // One object is both source and target of the drag: it has a beginDrag handler, and
             // 60 units from the centre is still inside its 200 wide square.
             auto* t = Trigger("Dropped");
             t->beginDrag.Add(this, [](PointerEventData&) {});
             t->drop.Add(this, &HandlerGuardTest::Throw);
             Drag(centre, At(60, 0));
         },
         "EventTrigger.OnDrop", "Canvas/Panel/Dropped"},
        {"toggle",
         [&] {
             auto* img = eng::UiFactory::CreateImage(panel, "Switch", {0, 0}, {200, 200});
             auto* toggle = img->gameObject().AddComponent<eng::Toggle>();
             toggle->onValueChanged.Add(this, [](bool) { throw std::runtime_error("boom"); });
             Tap(centre);
         },
         "Toggle.onValueChanged", "Canvas/Panel/Switch"},
        {"slider",
         [&] {
             auto* img = eng::UiFactory::CreateImage(panel, "Volume", {0, 0}, {200, 200});
             auto* slider = img->gameObject().AddComponent<eng::Slider>();
             slider->onValueChanged.Add(this, [](float) { throw std::runtime_error("boom"); });
             Tap(At(60, 0));
         },
         "Slider.onValueChanged", "Canvas/Panel/Volume"},
        {"timed call", [&] { thrower->Invoke("Boom", 0); }, "GuardThrower.Boom", "Canvas/Panel"},
        {"timed call, not an exception", [&] { thrower->Invoke("BoomUnknown", 0); },
         "GuardThrower.BoomUnknown", "Canvas/Panel"},
        {"routine", [&] { thrower->StartCoroutine(thrower->Later()); }, "routine started in", "Canvas/Panel"},
        {"routine's wait", [&] { thrower->StartCoroutine(thrower->Waits()); }, "routine started in",
         "Canvas/Panel"},
        {"tween callback",
         [&] {
             // 0.05 s is three frames, so the tween completes within the six that are stepped. Its
             // id shows up in the expected name, and the path is that of the object being moved.
             eng::Tweens::Move(panel->transform(), {1, 0, 0}, 0.05f)->SetId("slide").OnComplete([] {
                 throw std::runtime_error("boom");
             });
         },
         "tween \"slide\" OnComplete", "Canvas/Panel"},
        {"tween step",
         [&] {
             // Without an id the expected name is just the callback's, with no quoted part.
             eng::Tweens::Move(panel->transform(), {1, 0, 0}, 0.05f)->OnUpdate([] {
                 throw std::runtime_error("boom");
             });
         },
         "tween OnUpdate", "Canvas/Panel"},
        {"animation event", [&] { panel->SendMessage("Boom"); }, "GuardThrower.Boom", "Canvas/Panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        errors.clear();
        // Neither counter is reset between cases, so the checks below compare against these
        // readings.
        const int faultsBefore = eng::Guard::FaultCount();
        const int updatesBefore = thrower->updates;
        c.act();
        // A tenth of a second in all: time for a call with no delay, a routine that waits one
        // frame and the short tweens to reach their throw.
        for (int i = 0; i < 6; ++i)
            eng::World::Get().Step(1.0f / 60);
        // A lower bound, because a callback such as OnUpdate may be called and throw in more than
        // one frame.
        EXPECT_GE(eng::Guard::FaultCount(), faultsBefore + 1);
        const std::string expected = c.handler;
        bool named = false;
        for (const std::string& line : errors)
            named = named || (line.find(expected) != std::string::npos &&
                              line.find("on \"" + c.path + "\"") != std::string::npos);
        EXPECT_TRUE(named) << "no line names " << expected << " on " << c.path << "; got "
                           << (errors.empty() ? std::string("nothing") : errors.front());
        // An exact count: six steps, six updates. A fault that broke off a frame before the
        // updates would make it smaller.
        EXPECT_EQ(thrower->updates, updatesBefore + 6) << "the frames after the fault ran";
        // Clean up for the next case: the UI objects made here go away.
        for (eng::SceneObject* child : std::vector<eng::SceneObject*>(panel->children()))
            eng::World::Get().Destroy(child);
        // The step carries out the Destroy calls, so the next case's tap does not land on an
        // object from this one.
        eng::World::Get().Step(1.0f / 60);
        // Drops whatever press or drag the event system still remembers about the objects just
        // destroyed.
        eng::EventSystem::Get().Reset();
    }
}

// The guard passes on nothing and leaves handlers that do not throw alone.
TEST_F(HandlerGuardTest, HandlersThatDoNotThrowRunAsBefore) {
    int clicks = 0;
    auto* b = eng::UiFactory::CreateButton(panel, "Ok", {0, 0}, {200, 100}, "OK");
    b->onClick.Add(this, [&] { ++clicks; });
    // Read before the tap, because faults from other tests in the same run are included in the
    // count.
    const int before = eng::Guard::FaultCount();
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(eng::Guard::FaultCount(), before);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(eng::Guard::PathOf(&b->gameObject()), "Canvas/Panel/Ok");
    // A missing object still yields a printable text, so a log line can be built without one.
    EXPECT_EQ(eng::Guard::PathOf(nullptr), "?");
}
