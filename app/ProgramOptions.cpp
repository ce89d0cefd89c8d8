/*
 * Turns the command line into the fields of ProgramOptions and refuses values the run could not
 * use. CLI11 fills the fields, or local text for options with a form of their own, and the checks
 * after it handle ranges, WxH sizes, scene names and options that exclude each other. An empty
 * result means go on; a number is the exit status to stop with. Files are not opened for writing
 * here: that is tried later, when the run starts.
 */
#include "app/ProgramOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

std::optional<int> ProgramOptions::Parse(int argc, const char* const* argv) {
    CLI::App cli{"Rumble Lane: a side-scrolling street fighter"};
    cli.add_flag("--headless", headless, "no window and no audio device; frames are drawn off-screen");
    cli.add_flag("--no-render", noRender, "with --headless: skip drawing altogether");
    cli.add_option("--frames", frames, "quit after N frames");
    cli.add_option("--fixed-dt", fixedDt, "every frame advances exactly S seconds");
    // Parsed into a plain number first and copied to the optional below only when --seed was
    // given, so "no seed" and "seed 0" stay apart.
    uint64_t seedValue = 0;
    auto* seedOpt = cli.add_option("--seed", seedValue, "seed of the random source");
    cli.add_option("--data-dir", dataDir, "the persistent data folder");
    // Kept as text because the option takes a number or a name; which one it is gets decided after
    // parsing.
    std::string sceneText;
    cli.add_option("--scene", sceneText, "the first scene to open, by build number or by name");
    cli.add_option("--level", level, "the level to play (0 is the tutorial)");
    cli.add_flag("--test-mode", testMode,
                 "keep test mode on (no host calls, the video revive answers itself)");
    cli.add_flag("--offline", offline, "network reachability reports no connection");
    cli.add_flag("--autoplay", autoplay, "a bot plays: menus are clicked through and the hero fights");
    cli.add_flag("--debug", debug, "the debug and cheat keys work (1, 2, Y, B, K, L)");
    // ExistingFile makes the parse itself fail on a missing script, so that ends with status 2
    // like any other bad option.
    cli.add_option("--script", script, "timed input file")->check(CLI::ExistingFile);
    cli.add_option("--record", record, "write the session's input to FILE as a --script file");
    cli.add_option("--events", events, "write one JSON line per game moment to FILE");
    cli.add_option("--screenshot", screenshot, "a PNG of the last frame, or FILE@FRAME for a chosen frame");
    std::string sizeText;
    cli.add_option("--size", sizeText, "the window or off-screen picture in pixels, WxH (1280x720)");
    std::string capText;
    cli.add_option("--frame-cap", capText,
                   "draw at most WxH pixels (by count, any shape) and stretch to a bigger window, or none "
                   "(1920x1080)");
    cli.add_option("--difficulty", difficulty, "easy, normal or hard for this run (the saved choice stays)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Prints the help text. CallForHelp is itself a kind of ParseError, so its handler has to
        // stand first or --help would be reported as a mistake.
        cli.exit(e);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "rumble-lane: " << e.what() << "\n"
                  << "Run with --help for the options.\n";
        return 2;
    }
    if (*seedOpt) seed = seedValue;
    auto bad = [](const std::string& message) {
        std::cerr << "rumble-lane: " << message << "\n";
        return 2;
    };
    // count() tells a given value from the default: frames is -1 when the option is absent, and
    // that must pass.
    if (cli.count("--frames") && frames < 1) return bad("--frames must be 1 or more");
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (cli.count("--fixed-dt") && !(fixedDt > 0 && fixedDt <= 1))
        return bad("--fixed-dt must be above 0 and at most 1 second");
    if (cli.count("--scene")) {
        // The minus sign is among the digits so that "-1" is treated as a number and refused
        // below, instead of being looked up as a scene name.
        bool numeric = !sceneText.empty() && sceneText.find_first_not_of("-0123456789") == std::string::npos;
        if (numeric) {
            try {
                // Text of digits can still fail here: "99999999999" does not fit an int and a lone
                // "-" is no number. Both throw and are reported.
                scene = std::stoi(sceneText);
            } catch (const std::exception&) {
                return bad("--scene: \"" + sceneText + "\" is not a scene number");
            }
            if (scene < 0) return bad("--scene must be a scene number (0 or more) or a scene name");
        } else if (sceneText.empty()) {
            return bad("--scene needs a scene number or name");
        } else {
            sceneName = sceneText;
        }
    }
    if (cli.count("--level") && (level < 0 || level > 12)) return bad("--level must be 0 to 12");
    if (cli.count("--size")) {
        constexpr int kMin = 320, kMax = 7680;
        int w = 0, h = 0;
        char x = 0, rest = 0;
        // The fourth field is there to catch leftovers. "1280x720" fills three and passes,
        // "1280x720p" fills four, and "1280" only one.
        if (std::sscanf(sizeText.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') ||
            w < kMin || h < kMin || w > kMax || h > kMax)
            return bad("--size: \"" + sizeText + "\" is not WIDTHxHEIGHT in pixels, each 320 to 7680");
        width = w;
        height = h;
        // 1280x720 typed by hand looks just like the default, so this flag is what stops the
        // remembered window size from replacing it.
        sizeGiven = true;
    }
    if (cli.count("--frame-cap")) {
        int w = 0, h = 0;
        char x = 0, rest = 0;
        if (capText == "none") {
            // 0 by 0 stands for no limit; a given size cannot collide with it, since each side
            // must be at least 320.
            frameCapWidth = frameCapHeight = 0;
        } else if (std::sscanf(capText.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 ||
                   (x != 'x' && x != 'X') || w < 320 || h < 320 || w > 7680 || h > 7680) {
            return bad("--frame-cap: \"" + capText +
                       "\" is not WIDTHxHEIGHT in pixels (each 320 to 7680) or none");
        } else {
            frameCapWidth = w;
            frameCapHeight = h;
        }
    }
    if (cli.count("--difficulty") && difficulty != "easy" && difficulty != "normal" && difficulty != "hard")
        return bad("--difficulty: \"" + difficulty + "\" is not easy, normal or hard");
    // Drawing can be skipped only where there is no window waiting to be filled.
    if (noRender && !headless) {
        std::cerr << "rumble-lane: --no-render needs --headless\n";
        return 2;
    }
    if (!screenshot.empty()) {
        if (noRender) {
            std::cerr << "rumble-lane: --screenshot cannot work with --no-render\n";
            return 2;
        }
        if (auto at = screenshot.rfind('@'); at != std::string::npos) {
            std::string frameText = screenshot.substr(at + 1);
            try {
                size_t used = 0;
                screenshotFrame = std::stoi(frameText, &used);
                // stoi stops at the first character it cannot use: "30x" gives 30 with 2 of 3
                // characters used. Throwing here sends such text to the same message as text with
                // no number at all.
                if (used != frameText.size() || screenshotFrame < 1) throw std::invalid_argument(frameText);
            } catch (const std::exception&) {
                std::cerr << "rumble-lane: --screenshot: \"" << frameText
                          << "\" is not a frame number (1 or more)\n";
                return 2;
            }
            screenshot = screenshot.substr(0, at);
        }
    }
    return std::nullopt;
}
