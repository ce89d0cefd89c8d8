#pragma once

#include <string_view>
#include <vector>

#include <SDL_events.h>
#include <SDL_keycode.h>

#include "engine/core/Vector2.h"

namespace eng {

// One pointer change as it arrived, in screen pixels (top-left origin). The UI consumes
// these in order, so a press and a release inside one frame still make a click.
struct PointerChange {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    int pointerId = 0; // Input::kMousePointerId or a finger index 0, 1, ...
    Vector2 position;
};

// A finger on the screen.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    bool began = false; // went down this frame
    bool ended = false; // went up this frame
};

// What the player used last; the game words its hints and shows or hides the on-screen
// controls by it.
enum class InputDevice { Touch, Mouse, Keyboard, Controller };

// Keyboard, pointer, touch and game-controller state of the current frame. The program
// feeds it from SDL events and from --script.
class Input {
public:
    static constexpr int kMousePointerId = -1;

    static bool GetKey(SDL_Keycode key);
    static bool GetKeyDown(SDL_Keycode key);
    static bool GetKeyUp(SDL_Keycode key);
    // By SDL key name ("Right", "J", "2", "Escape"); unknown names read as not pressed.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    // -1..1 from the arrows and WASD: "Horizontal" or "Vertical".
    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis);

    // The device's back key: Escape, the Android back key or a controller's back button.
    static bool GetBackKeyDown();

    // Virtual buttons from game controllers: "Attack", "Dodge", "Skill1", "Skill2", "Skill3",
    // and the d-pad's "Quick1" (left), "Quick2" (up), "Quick3" (right).
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // The first controller's left stick, -1..1 with y up, after the dead zone.
    static Vector2 ControllerStick();

    // The primary pointer: the mouse, or the first finger while one is down.
    static Vector2 PointerPosition();
    static bool PointerHeld();
    static bool PointerDown(); // went down this frame
    static bool PointerUp();   // went up this frame
    static int touchCount();
    static const std::vector<Touch>& touches();

    // The device of the latest press: a key, a mouse button, a finger, a controller button
    // or a controller stick pushed past its dead zone. Touch before anything is pressed.
    static InputDevice LastDevice();
    // Counts device changes, so a reader can tell that the device changed since it looked.
    static int DeviceChanges();
    // "touch", "mouse", "keyboard", "controller": the events file's spelling.
    static const char* DeviceName(InputDevice device);
    // A press by some other way in (a scripted on-screen stick counts as a touch).
    static void NoteDevice(InputDevice device);

    static SDL_Keycode KeyFromName(std::string_view name);
    // Android's back key (AC Back) is taken as Escape.
    static void SetKey(SDL_Keycode key, bool down);
    static void FeedPointer(PointerChange::Kind kind, int pointerId, Vector2 position);
    // This frame's pointer changes not yet taken; taking them empties the list.
    static std::vector<PointerChange> TakePointerChanges();
    static void SetControllerButton(std::string_view name, bool down);
    static void SetControllerStick(Vector2 raw);

    // SDL's game-controller events (added, removed, buttons, axes).
    static void HandleControllerEvent(const SDL_Event& event);
    static void CloseControllers();

    // Called at the start of every frame, before its events: last frame's presses end.
    static void BeginFrame();
    // Called once the frame's events are in: the smoothed axes move.
    static void UpdateAxes(float unscaledDelta);
    static void Reset();
};

} // namespace eng
