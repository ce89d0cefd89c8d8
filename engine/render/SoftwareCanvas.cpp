/*
 * Queues sprites and fills as plain commands for each SDL renderer and replays them in horizontal
 * bands into that renderer's surface. A caller first asks For for the canvas, which readies the
 * target whenever the queue is empty; the draw calls clip against that target and append, and
 * Submit or Flush empties the queue. Small queues are drawn on the calling thread, large ones
 * become parts of a stream run by a shared pool. One State holds the canvases, the pool and the
 * canvas that owns the open stream, so a second canvas waits for the first.
 */
#include "engine/render/SoftwareCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/render/SpriteBitmap.h"
#include "engine/render/WorkerPool.h"

namespace eng {
namespace {
// Below this many pixels a batch is drawn on the calling thread: waking the pool costs more.
constexpr int64_t kParallelArea = 96 * 1024;
// With 6 threads this asks for 18 bands; up to 4 threads, kMinBands decides and there are 12.
constexpr int kBandsPerThread = 3; // bands are handed out one by one, so busy rows even out
constexpr int kMaxThreads = 8;
constexpr int kMinBands = 12;

// Text without a number gives 0 from atoi and is raised to 1. An unknown core count is reported as
// 0, so the -1 left after the subtraction also ends as 1.
int DefaultThreads() {
    if (const char* env = std::getenv("RL_DRAW_THREADS")) return std::clamp(std::atoi(env), 1, kMaxThreads);
    // One core is left to the rest of the machine.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 6);
}

bool DefaultEnabled() {
    const char* env = std::getenv("RL_SOFTWARE_BLIT");
    return !env || std::string_view(env) != "0";
}

struct State {
    std::vector<std::unique_ptr<SoftwareCanvas>> canvases;
    bool enabled = DefaultEnabled();
    int threads = DefaultThreads();
    std::unique_ptr<WorkerPool> pool;
    // Finish resets it, and Detach flushes a canvas before erasing it, so it does not outlive its
    // canvas.
    SoftwareCanvas* streaming = nullptr; // whose stream the pool runs
};
// Never destroyed: sprites and the display may still flush while statics go away.
State& state() {
    static auto* s = new State;
    return *s;
}

SoftwareCanvas* Find(SDL_Renderer* renderer) {
    for (auto& c : state().canvases)
        if (c && c->renderer() == renderer) return c.get();
    return nullptr;
}

// Packs a colour for the blitter, clamping and rounding each channel: red 1, green 0.5, blue 0 and
// alpha 1 give 0xffff8000, since 127.5 rounds up to 128.
uint32_t Argb(Color c) {
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// The pixel pointer is kept from Begin until the draws are done, with no lock around it, so
// surfaces that need locking are refused. BlitTarget counts its pitch in pixels, hence the test
// that the byte pitch divides by 4.
bool Drawable(const SDL_Surface* s) {
    return s && s->pixels && !SDL_MUSTLOCK(s) && s->format->BytesPerPixel == 4 && s->pitch % 4 == 0 &&
           (s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888);
}
} // namespace

SoftwareCanvas::SoftwareCanvas(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window)
    : renderer_(renderer), surface_(surface), window_(window) {}

void SoftwareCanvas::Attach(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!renderer || !surface) return;
    Detach(renderer);
    state().canvases.push_back(std::make_unique<SoftwareCanvas>(renderer, surface, nullptr));
}

void SoftwareCanvas::AttachWindow(SDL_Renderer* renderer, SDL_Window* window) {
    SDL_RendererInfo info;
    if (!renderer || !window || SDL_GetRendererInfo(renderer, &info) != 0) return;
    if (!(info.flags & SDL_RENDERER_SOFTWARE)) return; // accelerated: SDL draws
    Detach(renderer);
    state().canvases.push_back(std::make_unique<SoftwareCanvas>(renderer, nullptr, window));
}

void SoftwareCanvas::Detach(SDL_Renderer* renderer) {
    auto& list = state().canvases;
    // The flush must come before the erase: the pool's callback holds the canvas's address and
    // reads its parts, so it has to be finished with them first.
    for (auto& c : list)
        if (c && c->renderer_ == renderer) c->Flush();
    std::erase_if(list, [renderer](const auto& c) { return !c || c->renderer_ == renderer; });
}

SoftwareCanvas* SoftwareCanvas::For(SDL_Renderer* renderer) {
    State& s = state();
    if (!s.enabled || s.canvases.empty()) return nullptr;
    SoftwareCanvas* c = Find(renderer);
    if (!c) return nullptr;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer, &view);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (SDL_GetRenderTarget(renderer) || sx != 1 || sy != 1 || view.x != 0 || view.y != 0 || view.w != w ||
        view.h != h) {
        // SDL is about to draw, so what was queued earlier has to reach the surface before it.
        c->Flush();
        return nullptr;
    }
    // The target is renewed only while nothing is queued, because queued commands are already
    // clipped to the old one. After a Submit the queue is empty again, so this runs even while
    // threads still draw.
    if (c->commands_.empty() && !c->Begin()) return nullptr;
    return c;
}

void SoftwareCanvas::Flush(SDL_Renderer* renderer) {
    if (SoftwareCanvas* c = Find(renderer)) c->Flush();
}

void SoftwareCanvas::Submit(SDL_Renderer* renderer) {
    if (SoftwareCanvas* c = Find(renderer)) c->Submit();
}

bool SoftwareCanvas::Begin() {
    // What SDL has queued goes first.
    SDL_RenderFlush(renderer_);
    // Asked for anew at each start, as SDL may replace a window's surface when the window is
    // resized.
    SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : surface_;
    if (!Drawable(surface)) return false;
    target_ = {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h};
    return true;
}

// The clip is read when a draw is queued and goes into its command, so a later change of SDL's
// clip leaves queued draws alone.
SDL_Rect SoftwareCanvas::Clip() const {
    SDL_Rect all{0, 0, target_.width, target_.height};
    if (!SDL_RenderIsClipEnabled(renderer_)) return all;
    SDL_Rect clip{}, out{0, 0, 0, 0};
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_IntersectRect(&all, &clip, &out);
    return out;
}

void SoftwareCanvas::DrawBitmap(const std::shared_ptr<const SpriteBitmap>& bitmap, const SDL_Rect& src,
                                const SDL_FRect& dst, Color color, bool flipX, bool flipY, double angle,
                                const SDL_FPoint* centre, const SoftwareBlitter::Wedge* wedge) {
    if (!bitmap) return;
    SoftwareBlitter::Command c;
    if (!SoftwareBlitter::MakeSprite(c, *bitmap, src, dst, Argb(color), flipX, flipY, angle, centre, Clip()))
        return;
    if (wedge) c.wedge = *wedge;
    commands_.push_back(c);
    // The command holds a bare pointer, so this reference keeps the picture alive. Comparing with
    // the last one stores a run of the same picture once; A, B, A stores three.
    if (keep_.empty() || keep_.back() != bitmap) keep_.push_back(bitmap);
    area_ += SoftwareBlitter::Area(c);
}

void SoftwareCanvas::FillRect(const SDL_FRect& dst, Color color, const SoftwareBlitter::Wedge* wedge) {
    SoftwareBlitter::Command c;
    if (!SoftwareBlitter::MakeFill(c, dst, Argb(color), Clip())) return;
    if (wedge) c.wedge = *wedge;
    commands_.push_back(c);
    area_ += SoftwareBlitter::Area(c);
}

void SoftwareCanvas::Clear(Color color) {
    color.a = 1;
    SoftwareBlitter::Command c;
    const SDL_Rect all{0, 0, target_.width, target_.height};
    const SDL_FRect box{0, 0, static_cast<float>(target_.width), static_cast<float>(target_.height)};
    if (!SoftwareBlitter::MakeFill(c, box, Argb(color), all)) return;
    commands_.push_back(c);
    area_ += SoftwareBlitter::Area(c);
}

namespace {
// Bands share no rows, so threads can run them in any order while each keeps the list's order. A
// height of 20 in 18 bands gives 2 rows each, so band 12 runs from 24 to 20 and has no rows.
void RunBand(const std::vector<SoftwareBlitter::Command>& list, const BlitTarget& target, int rows, int i) {
    const int top = i * rows, bottom = std::min(target.height, top + rows);
    for (const auto& c : list)
        SoftwareBlitter::Run(target, c, top, bottom);
}

// The pool is replaced when the thread count has changed, which must not happen under an open
// stream; SetThreads flushes every canvas beforehand.
WorkerPool& Pool(State& s) {
    if (!s.pool || s.pool->threads() != s.threads - 1) s.pool = std::make_unique<WorkerPool>(s.threads - 1);
    return *s.pool;
}

int Bands(int threads, int height, int& rows) {
    // Band by band even on one thread: a band's rows stay in the cache through the list.
    const int bands = std::max(kMinBands, threads * kBandsPerThread);
    // Rounded up so that the bands cover the full height: 1000 rows in 18 bands give 56 each, and
    // the last band gets the remaining 48.
    rows = (height + bands - 1) / bands;
    return bands;
}

bool SameTarget(const BlitTarget& a, const BlitTarget& b) {
    return a.pixels == b.pixels && a.pitch == b.pitch && a.width == b.width && a.height == b.height;
}
} // namespace

void SoftwareCanvas::Hand() {
    State& s = state();
    if (s.streaming && s.streaming != this) s.streaming->Finish();
    // All parts of a stream are drawn with one target and one band height, so a new target needs a
    // new stream, as does a full set of parts.
    if (streaming_ && (used_ == kMaxParts || !SameTarget(streamTarget_, target_))) Finish();
    WorkerPool& pool = Pool(s);
    if (!streaming_) {
        streamTarget_ = target_;
        const int bands = Bands(s.threads, target_.height, rows_);
        // The callback reads parts_, streamTarget_ and rows_ from other threads, so the last two
        // stay fixed until Finish. parts_ is an array, so filling a later part does not move an
        // earlier one.
        pool.Open(bands, [this](int band, int part) {
            RunBand(parts_[static_cast<size_t>(part)].commands, streamTarget_, rows_, band);
        });
        streaming_ = true;
        s.streaming = this;
        used_ = 0;
    }
    Part& p = parts_[static_cast<size_t>(used_++)];
    // Swapping hands the queue the part's cleared vectors, whose storage is then reused. The part
    // must be complete before Publish lets threads see it.
    p.commands.swap(commands_);
    p.keep.swap(keep_);
    area_ = 0;
    pool.Publish();
}

void SoftwareCanvas::Finish() {
    if (!streaming_) return;
    State& s = state();
    // Clearing the parts before this wait would free commands and pictures that threads are still
    // reading.
    if (s.pool) s.pool->Wait();
    // The pictures may go now; the lists' storage is kept for the next frame.
    for (int i = 0; i < used_; ++i) {
        parts_[static_cast<size_t>(i)].commands.clear();
        parts_[static_cast<size_t>(i)].keep.clear();
    }
    used_ = 0;
    streaming_ = false;
    if (s.streaming == this) s.streaming = nullptr;
}

void SoftwareCanvas::Submit() {
    State& s = state();
    if (commands_.empty()) return;
    // Too little to wake the pool for: drawn here, unless it must follow what the threads draw.
    if (s.threads <= 1 || (!streaming_ && area_ < kParallelArea)) return Flush();
    Hand();
}

void SoftwareCanvas::Flush() {
    State& s = state();
    // An open stream takes even a tiny queue, since those draws must land on top of it. With
    // nothing queued, Finish still waits for the stream.
    if (streaming_ || (s.threads > 1 && area_ >= kParallelArea)) {
        if (!commands_.empty()) Hand();
        Finish();
        return;
    }
    if (commands_.empty()) return;
    int rows = 0;
    const int bands = Bands(s.threads, target_.height, rows);
    for (int i = 0; i < bands; ++i)
        RunBand(commands_, target_, rows, i);
    commands_.clear();
    keep_.clear();
    area_ = 0;
}

void SoftwareCanvas::SetEnabled(bool enabled) {
    // Once disabled, For returns null and callers draw through SDL, so the queued draws must land
    // first.
    for (auto& c : state().canvases)
        c->Flush();
    state().enabled = enabled;
}
bool SoftwareCanvas::IsEnabled() {
    return state().enabled;
}
void SoftwareCanvas::SetThreads(int threads) {
    for (auto& c : state().canvases)
        c->Flush();
    state().threads = std::clamp(threads, 1, kMaxThreads);
}
int SoftwareCanvas::threads() {
    return state().threads;
}

} // namespace eng
