/*
 * Builds the picture in one pass over the surface: each row is premultiplied while its runs are
 * cut from the alpha just read, and closing runs widen the bounds. Rows must go in order, because
 * runs_ is one flat list that rowRuns_ slices by row. The source surface stays the caller's, and a
 * converted copy is freed here.
 */
#include "engine/render/SpriteBitmap.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

// Counts capacity rather than size, since growing runs_ by push_back can leave spare room that is
// still held.
size_t SpriteBitmap::bytes() const {
    return sizeof(*this) + pixels_.capacity() * sizeof(uint32_t) + runs_.capacity() * sizeof(Run) +
           rowRuns_.capacity() * sizeof(int);
}

std::shared_ptr<SpriteBitmap> SpriteBitmap::FromSurface(SDL_Surface* surface, bool solid) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return nullptr;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    if (SDL_MUSTLOCK(argb) && SDL_LockSurface(argb) != 0) {
        if (argb != surface) SDL_FreeSurface(argb);
        return nullptr;
    }
    auto b = std::make_shared<SpriteBitmap>();
    b->w_ = argb->w;
    b->h_ = argb->h;
    b->pixels_.resize(static_cast<size_t>(b->w_) * b->h_);
    b->rowRuns_.reserve(b->h_ + 1);
    int minX = b->w_, minY = b->h_, maxX = -1, maxY = -1;
    for (int y = 0; y < b->h_; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<size_t>(y) * argb->pitch);
        uint32_t* dst = b->pixels_.data() + static_cast<size_t>(y) * b->w_;
        b->rowRuns_.push_back(static_cast<int>(b->runs_.size()));
        int runStart = -1;
        bool runOpaque = true;
        // Goes one step past the last column, where a stays 0, so that a run reaching the right
        // edge is closed too.
        for (int x = 0; x <= b->w_; ++x) {
            uint32_t a = 0;
            if (x < b->w_) {
                const uint32_t p = src[x];
                a = solid ? 255u : p >> 24;
                if (a == 255)
                    dst[x] = p | 0xff000000u;
                else if (a == 0)
                    dst[x] = 0;
                else {
                    // Adding 127 rounds to nearest: c = 200 at a = 128 gives 25727 / 255 = 100.
                    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
                    dst[x] = a << 24 | mul(p >> 16 & 0xff) << 16 | mul(p >> 8 & 0xff) << 8 | mul(p & 0xff);
                }
            }
            // A run is a stretch of visible pixels, all opaque or all part see-through.
            const bool visible = a != 0;
            const bool opaque = a == 255;
            // Closing comes before opening, so one pixel can end a run and start the next: alphas
            // 255 255 128 0 give [0, 2) opaque and [2, 3) not.
            if (runStart >= 0 && (!visible || opaque != runOpaque)) {
                const bool uniform =
                    std::all_of(dst + runStart, dst + x, [&](uint32_t v) { return v == dst[runStart]; });
                b->runs_.push_back({runStart, x, runOpaque, uniform});
                minX = std::min(minX, runStart);
                maxX = std::max(maxX, x - 1);
                minY = std::min(minY, y);
                maxY = y;
                runStart = -1;
            }
            if (visible && runStart < 0) {
                runStart = x;
                runOpaque = opaque;
            }
        }
    }
    // Ends the last row's range, which RunsEnd reads at y + 1.
    b->rowRuns_.push_back(static_cast<int>(b->runs_.size()));
    if (maxX >= 0) b->bounds_ = {minX, minY, maxX - minX + 1, maxY - minY + 1};
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    if (argb != surface) SDL_FreeSurface(argb);
    return b;
}

} // namespace eng
