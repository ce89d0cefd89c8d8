#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

// The window and its renderer, or with `headless` an off-screen software target of the
// same size, so that screenshots work without a display.
class Display {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static bool Open(bool headless, int width = kDefaultWidth, int height = kDefaultHeight,
                     const std::string& title = "Rumble Lane");
    static void Close();
    static bool IsOpen();
    static bool IsHeadless();

    static SDL_Renderer* renderer();
    static SDL_Window* window();
    static int width();
    static int height();
    static void ToggleFullscreen();
    // Fullscreen on the desktop's own resolution, or back to the window; headless there is
    // no window and only the wish is kept, so that it can be saved.
    static void SetFullscreen(bool on);
    static bool IsFullscreen();
    // The window was resized or the fullscreen state changed.
    static void OnResized();

    // Clears, runs every draw callback in order, saves a screenshot when a path is given
    // (before presenting, while the frame is still readable), presents.
    static void RenderFrame(const std::string& screenshotPath = {});
    // What RenderFrame clears to (the world's camera sets its background here).
    static void SetClearColor(Color color);
    static Color clearColor();
    // `flushesItself`: the callback flushes the software canvas before any drawing through
    // SDL (as the engine's own drawing does), so no flush is needed between it and the
    // next; the canvas's queue then runs once for the whole frame.
    static int AddDrawCallback(int order, std::function<void(SDL_Renderer*)> draw,
                               bool flushesItself = false);
    static void RemoveDrawCallback(int id);

    // Writes what the current frame drew as a PNG. False (and logs) on failure.
    static bool SaveScreenshot(const std::string& path);
    static bool LastScreenshotFailed();
};

} // namespace eng
