/*
 * Tests which device the input layer names as the last one used, and how often that answer
 * changes. Presses from keyboard, mouse, finger and controller are fed in directly; one test sends
 * raw SDL controller events instead. Input keeps its state globally, so the fixture resets it
 * around each test.
 */
#include <gtest/gtest.h>

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include "engine/input/Input.h"

namespace {

using eng::Input;
using eng::InputDevice;
using eng::PointerChange;

class InputDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputDeviceTest, TheLatestPressNamesTheDevice) {
    EXPECT_EQ(Input::LastDevice(), InputDevice::Touch); // nothing pressed yet
    // The order matters: each case uses another device than the one before, the first differing
    // from the initial Touch, so each press must add exactly one change.
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below can capture nothing and work on Input's
        // global state alone.
        void (*press)();
        InputDevice device;
    } cases[] = {
        {"a key", [] { Input::SetKey(SDLK_j, true); }, InputDevice::Keyboard},
        {"the mouse",
         [] {
             Input::FeedPointer(PointerChange::Kind::Down, Input::kMousePointerId, {5, 5});
         },
         InputDevice::Mouse},
        {"a finger",
         [] {
             Input::FeedPointer(PointerChange::Kind::Down, 0, {5, 5});
         },
         InputDevice::Touch},
        {"a controller button", [] { Input::SetControllerButton("Attack", true); }, InputDevice::Controller},
        {"another key", [] { Input::SetKey(SDLK_RIGHT, true); }, InputDevice::Keyboard},
        {"a controller stick past its dead zone",
         [] {
             Input::SetControllerStick({0.9f, 0});
         },
         InputDevice::Controller},
    };
    int changes = Input::DeviceChanges();
    for (const auto& c : cases) {
        c.press();
        EXPECT_EQ(Input::LastDevice(), c.device) << c.what;
        // The expected count grows with each case: after the third press it is the starting count
        // plus 3.
        EXPECT_EQ(Input::DeviceChanges(), ++changes) << c.what;
    }
}

TEST_F(InputDeviceTest, ReleasesMovesAndARestingStickChangeNothing) {
    Input::SetKey(SDLK_j, true);
    // Taken after the key press, so that the press itself is not counted as one of the changes
    // ruled out below.
    const int changes = Input::DeviceChanges();
    Input::FeedPointer(PointerChange::Kind::Move, Input::kMousePointerId, {9, 9});
    Input::SetControllerStick({0.1f, 0}); // inside the dead zone
    Input::SetControllerButton("Attack", false);
    Input::SetKey(SDLK_j, false);
    EXPECT_EQ(Input::LastDevice(), InputDevice::Keyboard);
    EXPECT_EQ(Input::DeviceChanges(), changes);
}

TEST_F(InputDeviceTest, TheDpadIsTheQuickSlots) {
    struct Case {
        Uint8 button;
        const char* name;
    } cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Quick1"},
                 {SDL_CONTROLLER_BUTTON_DPAD_UP, "Quick2"},
                 {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Quick3"}};
    for (const auto& c : cases) {
        // Opens a new frame for each button, so a press is judged in its own frame.
        Input::BeginFrame();
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = c.button;
        Input::HandleControllerEvent(e);
        EXPECT_TRUE(Input::GetButtonDown(c.name)) << c.name;
        EXPECT_EQ(Input::LastDevice(), InputDevice::Controller);
    }
}

} // namespace
