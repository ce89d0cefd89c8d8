#ifdef __EMSCRIPTEN__
#include "engine/web/BrowserPage.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "engine/ui/ScriptPointer.h"

namespace eng {
namespace {
struct State {
    std::function<bool()> frame;
    std::function<void()> end;
    bool over = false;
};
State& state() {
    static State s;
    return s;
}

void RunOne() {
    State& s = state();
    if (s.over) return;
    const double start = emscripten_get_now();
    const bool more = s.frame();
    const double ms = emscripten_get_now() - start;
    EM_ASM(
        {
            Module.rlFrameMs = $0;
            (Module.rlFrameTimes = Module.rlFrameTimes || []).push($0);
            if (Module.rlFrameTimes.length > 3600) Module.rlFrameTimes.shift();
        },
        ms);
    if (more) return;
    s.over = true;
    emscripten_cancel_main_loop();
    if (s.end) s.end();
    EM_ASM({
        if (Module.rlOnExit) Module.rlOnExit();
    });
}

void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        Push(SDL_APP_WILLENTERBACKGROUND);
        Push(SDL_APP_DIDENTERBACKGROUND);
        // A hidden page gets no more animation frames: the game takes the event now,
        // so the fight pauses and the saves are written before the page may go.
        RunOne();
    } else {
        Push(SDL_APP_WILLENTERFOREGROUND);
        Push(SDL_APP_DIDENTERFOREGROUND);
    }
    return EM_FALSE;
}
} // namespace

void BrowserPage::RunFrames(std::function<bool()> frame, std::function<void()> end) {
    State& s = state();
    s.frame = std::move(frame);
    s.end = std::move(end);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    // 0 fps: the browser's animation frames; the stack of main unwinds.
    emscripten_set_main_loop(RunOne, 0, 1);
}

} // namespace eng

// For the page (and the browser tests that touch it as a player would): where the UI
// object at a scene path is, "x y" in canvas pixels, or "" when it is not on screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rl_ui_centre(const char* path) {
    static char text[64];
    text[0] = 0;
    if (auto at = eng::ScriptPointer::CentreOf(path ? path : ""))
        std::snprintf(text, sizeof text, "%.1f %.1f", at->x, at->y);
    return text;
}
#endif
