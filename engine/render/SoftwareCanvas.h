#pragma once

#include <SDL_rect.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/SoftwareBlitter.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace eng {

class SpriteBitmap;

// Sprites drawn straight into the surface of SDL's software renderer, bypassing its
// blitter. Draws are queued and replayed at a flush, in horizontal bands on a few
// threads (every band runs the whole list clipped to itself, so the picture is the same
// as one thread's). Before the first queued draw SDL's own queue is flushed, and whoever
// draws through SDL in between calls Flush first, so the order of everything holds.
// RL_SOFTWARE_BLIT=0 in the environment leaves all drawing to SDL; RL_DRAW_THREADS=n
// sets the threads (1: no pool; by default one fewer than the cores, at most 6).
class SoftwareCanvas {
public:
    // `renderer` is a software renderer drawing into `surface` (32-bit ARGB or RGB).
    static void Attach(SDL_Renderer* renderer, SDL_Surface* surface);
    // A software renderer of a window draws into the window's surface.
    static void AttachWindow(SDL_Renderer* renderer, SDL_Window* window);
    static void Detach(SDL_Renderer* renderer);

    // The canvas to draw on for this renderer now, or null: SDL draws (an accelerated
    // renderer, the canvas turned off, a render target, a scale or a viewport set).
    static SoftwareCanvas* For(SDL_Renderer* renderer);
    // Draws what is queued for this renderer (nothing when it has no canvas).
    static void Flush(SDL_Renderer* renderer);
    // Hands what is queued to the drawing threads and returns at once, so that the next
    // draws are queued while these are drawn; the next Flush finishes them first.
    static void Submit(SDL_Renderer* renderer);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    static void SetThreads(int threads);
    static int threads();

    // `src` in picture pixels; colours as SDL's tint: colour and alpha modulation. A wedge
    // (in target pixels) keeps only the pixels inside it.
    void DrawBitmap(const std::shared_ptr<const SpriteBitmap>& bitmap, const SDL_Rect& src,
                    const SDL_FRect& dst, Color color, bool flipX = false, bool flipY = false,
                    double angle = 0, const SDL_FPoint* centre = nullptr,
                    const SoftwareBlitter::Wedge* wedge = nullptr);
    void FillRect(const SDL_FRect& dst, Color color, const SoftwareBlitter::Wedge* wedge = nullptr);
    // The whole target in one opaque colour, as SDL's clear (the clip does not apply).
    void Clear(Color color);
    void Flush();
    void Submit();

    SoftwareCanvas(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window);
    SDL_Renderer* renderer() const { return renderer_; }

private:
    bool Begin();
    SDL_Rect Clip() const;
    // Queued draws become the next part of the threads' stream (opened when none is).
    void Hand();
    // Waits for the stream to be drawn and closes it.
    void Finish();

    struct Part {
        std::vector<SoftwareBlitter::Command> commands;
        std::vector<std::shared_ptr<const SpriteBitmap>> keep; // alive until drawn
    };
    // A frame hands over its clear, its world in pieces, then its UI.
    static constexpr int kMaxParts = 32;

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    SDL_Window* window_;
    BlitTarget target_;
    std::vector<SoftwareBlitter::Command> commands_;
    std::vector<std::shared_ptr<const SpriteBitmap>> keep_; // alive until drawn
    int64_t area_ = 0;
    // The stream being drawn; the parts' storage is kept from frame to frame.
    std::array<Part, kMaxParts> parts_;
    int used_ = 0;
    bool streaming_ = false;
    BlitTarget streamTarget_;
    int rows_ = 0; // per band
};

} // namespace eng
