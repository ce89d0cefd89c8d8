#include "engine/render/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCache.h"

namespace eng {
namespace {
struct DrawCallback {
    int id, order;
    std::function<void(SDL_Renderer*)> draw;
    bool flushesItself = false;
};
struct State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr; // headless
    bool headless = false;
    int width = Display::kDefaultWidth, height = Display::kDefaultHeight; // the frame
    int outputWidth = Display::kDefaultWidth, outputHeight = Display::kDefaultHeight;
    int capWidth = FrameScale::kDefaultCapWidth, capHeight = FrameScale::kDefaultCapHeight;
    FrameScale scale{Display::kDefaultWidth, Display::kDefaultHeight};
    SDL_Texture* frameTexture = nullptr; // an accelerated window's frame when stretched
    std::vector<DrawCallback> callbacks;
    int nextId = 1;
    bool screenshotFailed = false;
    Color clear = Color::FromBytes(18, 18, 26);
    bool fullscreenWish = false; // with no window: what fullscreen was last asked for
};
State& state() {
    static State s;
    return s;
}

// Rasterised pictures kept: room for several screens' worth, more on bigger screens (six
// screens, 84 MB at 2560 x 1440: eight let a 1440p game peak over 250 MB)
// ($RL_SPRITE_CACHE_MB overrides, for measuring).
size_t PictureBudget(int width, int height) {
    if (const char* env = std::getenv("RL_SPRITE_CACHE_MB"); env && std::atoi(env) > 0)
        return static_cast<size_t>(std::atoi(env)) << 20;
    const size_t screen = static_cast<size_t>(std::max(width, 1)) * std::max(height, 1) * 4;
    return std::max(SpriteCache::kDefaultBudget, screen * 6);
}
} // namespace

bool Display::Open(bool headless, int width, int height, const std::string& title) {
    State& s = state();
    if (s.renderer) return true;
    s.headless = headless;
    s.outputWidth = width;
    s.outputHeight = height;
    s.scale = FrameScale(width, height, s.capWidth, s.capHeight);
    s.width = s.scale.frameWidth();
    s.height = s.scale.frameHeight();
    if (headless) {
        // Nothing is presented: the frame is stretched only for a screenshot.
        s.target = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s.target) {
            Log::Error(std::string("cannot create the off-screen target: ") + SDL_GetError());
            return false;
        }
        s.renderer = SDL_CreateSoftwareRenderer(s.target);
    } else {
        s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!s.window) {
            Log::Error(std::string("cannot open the window: ") + SDL_GetError());
            return false;
        }
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!s.renderer) {
        Log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    SpriteCache::Get().SetBudget(PictureBudget(s.width, s.height));
    // A software renderer is drawn into directly (the windowed one may be software too).
    if (s.target)
        SoftwareCanvas::Attach(s.renderer, s.target);
    else
        SoftwareCanvas::AttachWindow(s.renderer, s.window);
    OnResized();
    return true;
}

void Display::Close() {
    State& s = state();
    Sprite::ReleaseAllTextures(); // textures belong to the renderer
    if (s.frameTexture) SDL_DestroyTexture(s.frameTexture);
    s.frameTexture = nullptr;
    if (s.renderer) SoftwareCanvas::Detach(s.renderer);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.target) SDL_FreeSurface(s.target);
    if (s.window) SDL_DestroyWindow(s.window);
    s.renderer = nullptr;
    s.target = nullptr;
    s.window = nullptr;
}

bool Display::IsOpen() {
    return state().renderer != nullptr;
}
bool Display::IsHeadless() {
    return state().headless;
}
SDL_Renderer* Display::renderer() {
    return state().renderer;
}
SDL_Window* Display::window() {
    return state().window;
}
int Display::width() {
    return state().width;
}
int Display::height() {
    return state().height;
}
int Display::outputWidth() {
    return state().outputWidth;
}
int Display::outputHeight() {
    return state().outputHeight;
}
const FrameScale& Display::frameScale() {
    return state().scale;
}
void Display::SetFrameCap(int width, int height) {
    State& s = state();
    s.capWidth = std::max(width, 0);
    s.capHeight = std::max(height, 0);
}

Vector2 Display::WindowToFrame(Vector2 at) {
    State& s = state();
    int w = s.outputWidth, h = s.outputHeight;
    if (s.window) SDL_GetWindowSize(s.window, &w, &h);
    return s.scale.WindowToFrame(at, w, h);
}

void Display::OnResized() {
    State& s = state();
    if (!s.renderer || !s.window) return;
    SDL_Texture* drawingTo = SDL_GetRenderTarget(s.renderer);
    if (drawingTo) SDL_SetRenderTarget(s.renderer, nullptr); // the window's size, not the frame's
    int w = s.outputWidth, h = s.outputHeight;
    if (SDL_GetRendererOutputSize(s.renderer, &w, &h) == 0 && w > 0 && h > 0) {
        s.outputWidth = w;
        s.outputHeight = h;
    }
    // The renderer moves its viewport only on a size event, which a fullscreen switch may
    // not send: the whole window is drawn whatever came.
    SDL_RenderSetViewport(s.renderer, nullptr);
    // A software window draws straight into the window's surface, at its size.
    SDL_RendererInfo info{};
    const bool stretchable =
        SDL_GetRendererInfo(s.renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
    s.scale = stretchable ? FrameScale(s.outputWidth, s.outputHeight, s.capWidth, s.capHeight)
                          : FrameScale(s.outputWidth, s.outputHeight, 0, 0);
    s.width = s.scale.frameWidth();
    s.height = s.scale.frameHeight();
    int tw = 0, th = 0;
    if (s.frameTexture) SDL_QueryTexture(s.frameTexture, nullptr, nullptr, &tw, &th);
    if (s.frameTexture && (!s.scale.scaled() || tw != s.width || th != s.height)) {
        if (drawingTo == s.frameTexture) drawingTo = nullptr;
        SDL_DestroyTexture(s.frameTexture);
        s.frameTexture = nullptr;
    }
    if (s.scale.scaled() && !s.frameTexture) {
        s.frameTexture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           s.width, s.height);
        if (s.frameTexture) {
            SDL_SetTextureScaleMode(s.frameTexture, SDL_ScaleModeLinear);
        } else {
            // No render targets: drawn at the window's size after all.
            Log::Warning(std::string("cannot make the stretched frame: ") + SDL_GetError());
            s.scale = FrameScale(s.outputWidth, s.outputHeight, 0, 0);
            s.width = s.outputWidth;
            s.height = s.outputHeight;
        }
    }
    if (drawingTo) SDL_SetRenderTarget(s.renderer, drawingTo);
}

void Display::ToggleFullscreen() {
    SetFullscreen(!IsFullscreen());
}

void Display::SetFullscreen(bool on) {
    State& s = state();
    s.fullscreenWish = on;
    if (!s.window) return;
    SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    OnResized();
}

bool Display::IsFullscreen() {
    State& s = state();
    if (!s.window) return s.fullscreenWish;
    return (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Display::RenderFrame(const std::string& screenshotPath) {
    State& s = state();
    if (!s.renderer) return;
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    SoftwareCanvas::Flush(s.renderer);
    if (s.frameTexture) SDL_SetRenderTarget(s.renderer, s.frameTexture);
    if (SoftwareCanvas* canvas = SoftwareCanvas::For(s.renderer)) {
        // Cleared band by band with the rest, while each band's rows are in the cache.
        canvas->Clear(s.clear);
    } else {
        SDL_SetRenderDrawColor(s.renderer, byte(s.clear.r), byte(s.clear.g), byte(s.clear.b), 255);
        SDL_RenderClear(s.renderer);
    }
    for (size_t i = 0; i < s.callbacks.size(); ++i) {
        // A callback may draw through SDL alone: what the canvas queued goes before it.
        if (!s.callbacks[i].flushesItself) SoftwareCanvas::Flush(s.renderer);
        s.callbacks[i].draw(s.renderer);
        // Its pictures are drawn by the threads while the next callback queues its own.
        if (s.callbacks[i].flushesItself) SoftwareCanvas::Submit(s.renderer);
    }
    SoftwareCanvas::Flush(s.renderer);
    if (!screenshotPath.empty()) s.screenshotFailed = !SaveScreenshot(screenshotPath);
    if (s.frameTexture) {
        // The one stretch, by the GPU, with linear filtering.
        SDL_SetRenderTarget(s.renderer, nullptr);
        SDL_RenderCopy(s.renderer, s.frameTexture, nullptr, nullptr);
    }
    SDL_RenderPresent(s.renderer);
    SpriteCache::Get().FrameDrawn();
}

void Display::SetClearColor(Color color) {
    state().clear = color;
}
Color Display::clearColor() {
    return state().clear;
}

bool Display::LastScreenshotFailed() {
    return state().screenshotFailed;
}

int Display::AddDrawCallback(int order, std::function<void(SDL_Renderer*)> draw, bool flushesItself) {
    State& s = state();
    int id = s.nextId++;
    s.callbacks.push_back({id, order, std::move(draw), flushesItself});
    std::stable_sort(s.callbacks.begin(), s.callbacks.end(),
                     [](const DrawCallback& a, const DrawCallback& b) { return a.order < b.order; });
    return id;
}

void Display::RemoveDrawCallback(int id) {
    std::erase_if(state().callbacks, [id](const DrawCallback& c) { return c.id == id; });
}

bool Display::SaveScreenshot(const std::string& path) {
    State& s = state();
    if (!s.renderer) {
        Log::Error("screenshot \"" + path + "\": nothing was drawn (no renderer)");
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    SoftwareCanvas::Flush(s.renderer);
    SDL_Texture* drawingTo = SDL_GetRenderTarget(s.renderer);
    if (s.frameTexture) SDL_SetRenderTarget(s.renderer, s.frameTexture);
    bool ok =
        SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (s.frameTexture) SDL_SetRenderTarget(s.renderer, drawingTo);
    if (ok && s.scale.scaled()) {
        // What the window shows: the frame stretched to it (linear, as presented).
        SDL_Surface* big =
            SDL_CreateRGBSurfaceWithFormat(0, s.outputWidth, s.outputHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        ok = big && SDL_SoftStretchLinear(shot, nullptr, big, nullptr) == 0;
        SDL_FreeSurface(shot);
        shot = big;
    }
    if (ok) {
        // Closed here, not by the encoder: a full disk shows only when the last bytes flush.
        SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
        ok = out && IMG_SavePNG_RW(shot, out, 0) == 0;
        if (out && SDL_RWclose(out) != 0) ok = false;
    }
    if (!ok) Log::Error("screenshot \"" + path + "\": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

} // namespace eng
