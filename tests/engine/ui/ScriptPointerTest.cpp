/*
 * Runs the script commands tap, press, release, drag and joystick against a real canvas and checks
 * what the UI receives. Objects are named by their path from the canvas, and Dispatch answers
 * false when it cannot carry a command out. A command must fall between the start of the input
 * frame and the world step, because the step is what delivers the input to the UI. Longer commands
 * such as drag go on over later frames.
 */
#include <gtest/gtest.h>

#include "engine/input/ScriptInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

using eng::ScriptInput;

class ScriptPointerTest : public UiFixture {
protected:
    // The base set-up empties the world and resets the event system, so the UI system goes in
    // after it. Tear-down runs in the reverse order.
    void SetUp() override {
        UiFixture::SetUp();
        eng::UiSystem::Install();
    }
    void TearDown() override {
        eng::UiSystem::Uninstall();
        UiFixture::TearDown();
    }
    // One program frame: input starts, the script's commands for it run, the world steps.
    void Frame() {
        // This helper is for frames without a new command. Tests that send one spell out the same
        // two calls and dispatch between them.
        eng::Input::BeginFrame();
        eng::World::Get().Step(0.016f);
    }
};

TEST_F(ScriptPointerTest, TapClicksTheObjectAtThePath) {
    int clicks = 0;
    auto* panel = eng::UiFactory::CreateRect(root, "Panel", {300, 100}, {400, 300});
    eng::UiFactory::CreateButton(panel, "Button", {50, 0}, {120, 60}, "Go")->onClick.Add(this, [&] {
        ++clicks;
    });
    eng::Input::BeginFrame();
    ASSERT_TRUE(ScriptInput::Dispatch("tap", {"Canvas/Panel/Button"}));
    // The press shows in the input at once, while the click is counted only after the step.
    EXPECT_TRUE(eng::Input::PointerDown());
    eng::World::Get().Step(0.016f);
    EXPECT_EQ(clicks, 1);
    // The offsets add up from the screen centre: 640 + 300 + 50 = 990 across and 360 - 100 = 260
    // down.
    EXPECT_EQ(eng::Input::PointerPosition(), (eng::Vector2{990, 260}));
    EXPECT_FALSE(ScriptInput::Dispatch("tap", {"Canvas/Panel/Missing"}));
}

TEST_F(ScriptPointerTest, APanelScaledToNothingTakesNoTap) {
    // A panel waiting at scale 0 (a results panel before it grows in) lies on top with a
    // button at its centre; a tap there must reach what is visible underneath.
    int below = 0, hidden = 0;
    eng::UiFactory::CreateButton(root, "Below", {0, 0}, {120, 60}, "Go")->onClick.Add(this, [&] { ++below; });
    auto* panel = eng::UiFactory::CreateRect(root, "Panel", {0, 0}, {400, 300});
    panel->transform().localScale = {0, 0, 1};
    eng::UiFactory::CreateButton(panel, "Hidden", {0, 0}, {120, 60}, "No")->onClick.Add(this, [&] {
        ++hidden;
    });
    eng::Input::BeginFrame();
    // Both buttons are centred at (640, 360) and the panel comes later among its siblings, so only
    // its scale keeps it from taking the tap.
    ASSERT_TRUE(ScriptInput::Dispatch("tap", {"Canvas/Below"}));
    eng::World::Get().Step(0.016f);
    EXPECT_EQ(below, 1);
    EXPECT_EQ(hidden, 0);
}

TEST_F(ScriptPointerTest, PressAndReleaseAreSeparateCommands) {
    int clicks = 0;
    auto* b = eng::UiFactory::CreateButton(root, "Button", {0, 0}, {120, 60}, "Go");
    b->onClick.Add(this, [&] { ++clicks; });
    eng::Input::BeginFrame();
    ASSERT_TRUE(ScriptInput::Dispatch("press", {"Canvas/Button"}));
    eng::World::Get().Step(0.016f);
    EXPECT_TRUE(b->isPressed());
    // A whole frame passes with no command, so the press has to last until the release is sent.
    Frame();
    eng::Input::BeginFrame();
    ASSERT_TRUE(ScriptInput::Dispatch("release", {"Canvas/Button"}));
    eng::World::Get().Step(0.016f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptPointerTest, DragHoldsMovesAndDropsOnTheSecondObject) {
    auto* source = eng::UiFactory::CreateImage(root, "Item", {-300, 0}, {80, 80});
    auto* target = eng::UiFactory::CreateImage(root, "Slot", {300, 0}, {80, 80});
    auto* st = source->gameObject().AddComponent<eng::EventTrigger>();
    auto* tt = target->gameObject().AddComponent<eng::EventTrigger>();
    // Frame numbers start at -1 to mark events that have not happened. The checks use differences
    // from the press, so the frame the test starts on does not matter.
    int64_t downFrame = -1, beginFrame = -1, endFrame = -1, drops = 0;
    st->pointerDown.Add(this, [&](eng::PointerEventData&) { downFrame = eng::World::Get().frame(); });
    st->beginDrag.Add(this, [&](eng::PointerEventData&) { beginFrame = eng::World::Get().frame(); });
    st->drag.Add(this, [](eng::PointerEventData&) {});
    st->endDrag.Add(this, [&](eng::PointerEventData&) { endFrame = eng::World::Get().frame(); });
    tt->drop.Add(this, [&](eng::PointerEventData&) { ++drops; });

    eng::Input::BeginFrame();
    ASSERT_TRUE(ScriptInput::Dispatch("drag", {"Canvas/Item", "Canvas/Slot"}));
    eng::World::Get().Step(0.016f);
    // The limit turns a drag that never ends into a failed check instead of an endless loop. It
    // has to stay above the frames needed for holding and moving, or the drag would be cut short.
    for (int i = 0; i < 20 && eng::ScriptPointer::Get().Busy(); ++i)
        Frame();
    Frame();
    EXPECT_EQ(drops, 1);
    // Held for the long press before moving, released after the moves.
    EXPECT_GE(beginFrame - downFrame, eng::ScriptPointer::kHoldFrames);
    EXPECT_EQ(endFrame - downFrame, eng::ScriptPointer::kHoldFrames + eng::ScriptPointer::kMoveFrames);
    // The source exists, but a missing target alone is enough to refuse the command.
    EXPECT_FALSE(ScriptInput::Dispatch("drag", {"Canvas/Item", "Canvas/Nowhere"}));
}

TEST_F(ScriptPointerTest, JoystickCommandSetsTheAxes) {
    EXPECT_FALSE(ScriptInput::Dispatch("joystick", {"1", "0"})); // no joystick yet
    auto* area = eng::UiFactory::CreateImage(root, "Joystick", {0, 0}, {600, 600});
    auto* ring = eng::UiFactory::CreateImage(&area->gameObject(), "Ring", {0, 0}, {160, 160});
    auto* stick = area->gameObject().AddComponent<eng::Joystick>();
    stick->background = ring;
    ASSERT_TRUE(ScriptInput::Dispatch("joystick", {"-0.5", "1"}));
    // The axes come back as given, although (-0.5, 1) is about 1.12 long: the command does not
    // shorten them to length 1.
    EXPECT_EQ(stick->Axes(), (eng::Vector2{-0.5f, 1}));
}
