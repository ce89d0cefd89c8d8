#pragma once

namespace eng {

// How this run was started; set once by the program from its options.
struct RunFlags {
    static inline bool headless = false;
    static inline bool noRender = false;
    static inline bool offline = false;
    static inline bool autoplay = false;
    static inline bool debug = false;         // the debug and cheat keys work
    static inline bool quitRequested = false; // the game asked to end the run
    static inline int exitStatus = 0;         // what the run ends with when the game failed it
};

} // namespace eng
