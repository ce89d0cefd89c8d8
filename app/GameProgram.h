#pragma once

#include <cstdint>

#include "app/ProgramOptions.h"
#include "app/ScriptPlayer.h"
#include "app/ScriptRecorder.h"

// The program: sets the run up from its options, runs the frame loop, shuts down.
class GameProgram {
public:
    static int Main(int argc, const char* const* argv);

    explicit GameProgram(ProgramOptions options) : options_(std::move(options)) {}
    // Exit status: 0 after a normal end, 1 when something needed could not start.
    int Run();
    // Run in steps, for hosts that own the loop (the browser): Begin (false when the run
    // cannot start), Frame until it returns false, then End for the exit status.
    bool Begin();
    bool Frame();
    int End();
    // The engine's systems the game runs on, in their order; false without a scene list.
    // Shared with the benchmarks so that they measure the game as it runs.
    static bool InstallGameSystems();

private:
    bool Start();
    bool PollEvents(); // false when the window was closed
    void Shutdown();
    // The window's size and fullscreen state into the settings.
    void RememberWindow(bool saveNow);

    ProgramOptions options_;
    ScriptPlayer script_;
    ScriptRecorder recorder_;
    int sceneHandler_ = 0;
    bool firstSceneSeen_ = false;
    bool oneLevel_ = false; // the bot began in the play scene
    bool windowMoved_ = false;
    struct Loop {
        int64_t frame = 0;
        uint64_t last = 0; // performance counter at the previous frame
        bool paced = false;
        int status = 0;
    } loop_;
};
