#pragma once

#include <functional>

namespace eng {

// The game inside a web page: the browser's animation frames drive the loop, and the
// page being hidden or shown reaches the game as the app going to the background or
// coming back, the events a phone's system sends.
class BrowserPage {
public:
    // Calls `frame` once per animation frame until it returns false, then `end` once.
    // Each frame's own time (ms) goes to the page as Module.rlFrameMs and into the
    // Module.rlFrameTimes list, which the page may read and empty.
    static void RunFrames(std::function<bool()> frame, std::function<void()> end);
};

} // namespace eng
