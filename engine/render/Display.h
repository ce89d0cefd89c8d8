#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/FrameScale.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

// The window and its renderer, or with `headless` an off-screen software target of the
// same size, so that screenshots work without a display. Everything is drawn into a frame
// of at most the cap's pixels (`FrameScale`); a bigger window gets the frame stretched to
// it once as it is presented.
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
    // The frame everything is drawn into, in pixels (the window's size up to the cap).
    static int width();
    static int height();
    // The picture a player sees: the window's pixels, or the off-screen picture's size.
    static int outputWidth();
    static int outputHeight();
    static const FrameScale& frameScale();
    // The largest frame, WxH by its pixel count (0 x 0: no cap); before Open. A window
    // resized later follows it.
    static void SetFrameCap(int width, int height);
    // A pointer position in the window's units (headless: the picture's pixels) to the
    // frame's pixels, where the UI is laid out and hit.
    static Vector2 WindowToFrame(Vector2 at);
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

    // Writes what the current frame drew as a PNG at the window's size (a stretched frame is
    // saved stretched, as the player sees it). False (and logs) on failure.
    static bool SaveScreenshot(const std::string& path);
    static bool LastScreenshotFailed();
};

} // namespace eng
