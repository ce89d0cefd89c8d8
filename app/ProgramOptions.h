#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The program's command line. Parse returns the exit status to use when the run should
// not go on (help printed: 0, a bad option or value: 2).
struct ProgramOptions {
    bool headless = false;
    bool noRender = false;
    int frames = -1;
    float fixedDt = 0;
    std::optional<uint64_t> seed;
    std::string dataDir;
    int scene = -1;
    std::string sceneName; // --scene given as a name rather than a number
    int level = -1;
    bool testMode = false;
    bool offline = false;
    bool autoplay = false;
    bool debug = false; // --debug: the debug and cheat keys work
    std::string script;
    std::string record; // --record: the session's input, written as a script
    std::string events;
    std::string screenshot;
    int screenshotFrame = -1; // -1: the last frame
    // --size WxH: the window, or the off-screen picture, in pixels (phones are often wider
    // than 16:9).
    int width = 1280, height = 720;
    bool sizeGiven = false; // otherwise a window opens at the size the settings remember
    // --frame-cap WxH|none: the most pixels drawn; a bigger window gets the frame stretched.
    int frameCapWidth = 1920, frameCapHeight = 1080;
    std::string difficulty; // --difficulty easy|normal|hard: over the saved one, for this run

    std::optional<int> Parse(int argc, const char* const* argv);
};
