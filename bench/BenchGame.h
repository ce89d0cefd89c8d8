#pragma once

// The program's own set-up, headless, for the benchmarks that run the real game: the
// systems it installs, a save folder of its own, and the play scene of a level.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameProgram.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/RunFlags.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Storage.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer2D.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/common/GameSetting.h"

namespace bench {

constexpr float kFrame = 1.0f / 60;

// A fresh save folder under TMPDIR, removed at exit.
inline const std::filesystem::path& SaveFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "rl-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(SaveFolder(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// As `rumble-lane --headless --seed 1 --test-mode`, with the 1280 x 720 software renderer
// when `render` (its sprites are rasterised for that screen), else as --no-render.
inline bool& GameStarted() {
    static bool started = false;
    return started;
}

inline void StartGame(bool render) {
    if (GameStarted()) return;
    GameStarted() = true;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) std::abort();
    IMG_Init(IMG_INIT_PNG);
    eng::RunFlags::headless = true;
    eng::RunFlags::noRender = !render;
    eng::Storage::SetPersistentDataPath(SaveFolder());
    eng::Random::Seed(1);
    eng::Time::Reset();
    if (render && !eng::Display::Open(true, 1280, 720)) std::abort();
    if (!GameProgram::InstallGameSystems()) std::abort();
    GameSetting::keepTestMode = true;
    GameSetting::isTest = true;
}

// As the program's own shutdown. It must run before main returns: the engine's statics
// (physics among them) are made on first use, after the game started, and go first at exit.
inline void StopGame() {
    if (!GameStarted()) return;
    GameStarted() = false;
    eng::World::Get().Clear();
    eng::UiSystem::Uninstall();
    eng::FontLibrary::CloseAll();
    eng::Resources::ClearCache();
    eng::Display::Close();
    IMG_Quit();
    SDL_Quit();
}

// One program frame: input, the world, and the picture unless running without one.
inline void Frame() {
    eng::Input::BeginFrame();
    eng::Input::UpdateAxes(kFrame);
    eng::World::Get().Step(kFrame);
    if (!eng::RunFlags::noRender) eng::Display::RenderFrame();
}

// The main of a benchmark program that plays the game: the benchmarks, then the game's
// shutdown before anything static goes.
inline int RunGameBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    StopGame();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
