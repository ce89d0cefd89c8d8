/*
 * Settles the frame's size once, in the constructor, by comparing 64-bit pixel counts of window
 * and cap; the two conversions then only scale a point by the ratio of the frame to the caller's
 * units.
 */
#include "engine/render/FrameScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

FrameScale::FrameScale(int windowWidth, int windowHeight, int capWidth, int capHeight)
    : windowWidth_(std::max(windowWidth, 1)), windowHeight_(std::max(windowHeight, 1)) {
    frameWidth_ = windowWidth_;
    frameHeight_ = windowHeight_;
    const int64_t cap = static_cast<int64_t>(std::max(capWidth, 0)) * std::max(capHeight, 0);
    const int64_t area = static_cast<int64_t>(windowWidth_) * windowHeight_;
    if (cap <= 0 || area <= cap) return;
    // Both sides shrink by the square root of the area ratio: 2560 x 1440 under 1920 x 1080 gives
    // 0.75, so the frame is 1920 x 1080.
    const double s = std::sqrt(static_cast<double>(cap) / static_cast<double>(area));
    frameWidth_ = std::max(1, static_cast<int>(std::lround(windowWidth_ * s)));
    frameHeight_ = std::max(1, static_cast<int>(std::lround(windowHeight_ * s)));
    // Rounding may land a pixel over: the cap is a bound.
    while (static_cast<int64_t>(frameWidth_) * frameHeight_ > cap) {
        // The side that is larger relative to the window gives up the pixel, so the shape drifts
        // least.
        if (frameWidth_ * windowHeight_ >= frameHeight_ * windowWidth_)
            --frameWidth_;
        else
            --frameHeight_;
    }
}

Vector2 FrameScale::WindowToFrame(Vector2 at, int unitsWide, int unitsHigh) const {
    if (unitsWide <= 0 || unitsHigh <= 0) return at;
    return {at.x * frameWidth_ / unitsWide, at.y * frameHeight_ / unitsHigh};
}

Vector2 FrameScale::FrameToWindow(Vector2 at, int unitsWide, int unitsHigh) const {
    return {at.x * unitsWide / frameWidth_, at.y * unitsHigh / frameHeight_};
}

} // namespace eng
