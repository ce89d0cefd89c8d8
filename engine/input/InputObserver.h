#pragma once

#include <SDL_keycode.h>

#include "engine/input/Input.h"

namespace eng {

class SceneObject;
enum class AppState : int;

// Sees input the moment the game takes it, so a session can be written down and played
// back. At most one is installed; the engine calls it only while one is.
class InputObserver {
public:
    virtual ~InputObserver() = default;

    // A key went down or came up (repeats and no-change calls are not reported).
    virtual void OnKeyChanged(SDL_Keycode key, bool down) = 0;
    // The UI is about to take a pointer going down or up (moves are not reported);
    // `hit` is the topmost UI object under it, or null over no UI.
    virtual void OnUiPointer(const PointerChange& change, SceneObject* hit) = 0;
    // The app went to the background, came back, or was told it ends or runs low.
    virtual void OnAppState(AppState /*state*/) {}

    static void Install(InputObserver* observer);
    static void Uninstall(InputObserver* observer); // only if it is the installed one
    static InputObserver* current();
};

} // namespace eng
