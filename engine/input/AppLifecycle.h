#pragma once

#include <optional>
#include <string_view>

#include <SDL_events.h>

#include "engine/core/Event.h"

namespace eng {

enum class AppState : int { Background, Foreground, Terminating, LowMemory };

// The application's lifecycle as the operating system (or the browser page) reports it:
// going to the background and coming back, being terminated, running low on memory.
// The engine raises each as an event on the main thread; the game decides what to do.
// Background and foreground are raised only when they change the state; every one
// raised is written to the events file ("app", "state") and shown to the input observer.
class AppLifecycle {
public:
    // SDL's application events; false for any other event.
    static bool HandleEvent(const SDL_Event& event);
    static void Enter(AppState state);
    static bool inBackground();
    static Event<AppState>& changed();

    // "background", "foreground", "terminating", "low_memory": the script's and the
    // events file's names.
    static const char* Name(AppState state);
    static std::optional<AppState> FromName(std::string_view name);

    // Android reports going to the background on its own thread and then holds the game's
    // thread inside SDL's event pump, so the game would only hear of it on coming back.
    // The watch hands such reports to the main thread (Serve, at the start of each frame)
    // and waits a little for them to be served before the host goes on pausing.
    static void InstallWatch();
    static void RemoveWatch();
    static void Serve();

    static void Reset();
};

} // namespace eng
