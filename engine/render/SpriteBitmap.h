#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace eng {

// A rasterised picture kept for drawing straight into a software target: premultiplied
// ARGB pixels, and for each row the runs of pixels that are not fully see-through, each
// marked when every pixel in it is opaque (those are copied, not blended).
class SpriteBitmap {
public:
    struct Run {
        int begin, end; // columns [begin, end)
        bool opaque;
        bool uniform; // every pixel the same (flat fills, stretched far)
    };

    // From any surface. `solid` treats every pixel as opaque (pictures copied unblended).
    static std::shared_ptr<SpriteBitmap> FromSurface(SDL_Surface* surface, bool solid = false);

    int width() const { return w_; }
    int height() const { return h_; }
    const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * w_; }
    const Run* RunsBegin(int y) const { return runs_.data() + rowRuns_[y]; }
    const Run* RunsEnd(int y) const { return runs_.data() + rowRuns_[y + 1]; }
    // The box holding every pixel that is not fully see-through (empty for a blank picture).
    const SDL_Rect& bounds() const { return bounds_; }
    // The memory it holds, for the cache's budget.
    size_t bytes() const;

private:
    int w_ = 0, h_ = 0;
    std::vector<uint32_t> pixels_;
    std::vector<Run> runs_;
    std::vector<int> rowRuns_; // index of each row's first run, one more at the end
    SDL_Rect bounds_{0, 0, 0, 0};
};

} // namespace eng
