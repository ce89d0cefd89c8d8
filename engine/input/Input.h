#pragma once

#include <string_view>

#include <SDL_keycode.h>

namespace eng {

// Keyboard state of the current frame: held keys, and keys that went down or up this
// frame. The program feeds it from SDL events and from --script.
class Input {
public:
    static bool GetKey(SDL_Keycode key);
    static bool GetKeyDown(SDL_Keycode key);
    static bool GetKeyUp(SDL_Keycode key);
    // By SDL key name ("Right", "J", "2", "Escape"); unknown names read as not pressed.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    // -1..1 from the arrows and WASD: "Horizontal" or "Vertical".
    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis);

    static SDL_Keycode KeyFromName(std::string_view name);
    static void SetKey(SDL_Keycode key, bool down);
    // Called at the start of every frame, before its events: last frame's presses end.
    static void BeginFrame();
    // Called once the frame's events are in: the smoothed axes move.
    static void UpdateAxes(float unscaledDelta);
    static void Reset();
};

} // namespace eng
