#pragma once

#include "engine/core/Vector2.h"

namespace eng {

// The frame the game draws into for a window of a given size: the window's own size while
// it has no more pixels than the cap, above that the window's shape scaled down to the
// cap's pixel count (so a wide or tall window loses no more detail than a 16:9 one). The
// frame is stretched once to the window when presented; pointer positions come back the
// other way. A cap of 0 x 0 draws every window at its own size.
class FrameScale {
public:
    static constexpr int kDefaultCapWidth = 1920;
    static constexpr int kDefaultCapHeight = 1080;

    FrameScale() = default;
    FrameScale(int windowWidth, int windowHeight, int capWidth = kDefaultCapWidth,
               int capHeight = kDefaultCapHeight);

    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    // The frame is smaller than the window and needs the stretch.
    bool scaled() const { return frameWidth_ != windowWidth_ || frameHeight_ != windowHeight_; }

    // A point in a window measured `unitsWide` x `unitsHigh` (SDL's window units, which may
    // be fewer than its pixels) to the frame's pixels, and back.
    Vector2 WindowToFrame(Vector2 at, int unitsWide, int unitsHigh) const;
    Vector2 FrameToWindow(Vector2 at, int unitsWide, int unitsHigh) const;

private:
    int windowWidth_ = 0, windowHeight_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;
};

} // namespace eng
