/*
 * Carries one run from command line to exit status. Main parses the options and hands them to Run,
 * which calls Begin, then Frame until it returns false, then End. Begin applies the options,
 * starts SDL and the engine and loads the first scene. A frame gathers input from the window and
 * the script, steps the world and then draws, so a key pressed in a frame is seen by that frame's
 * step. loop_ carries the frame number, clock and exit status between those calls. Begin, when it
 * fails, and End both finish in Shutdown.
 */
#include "app/GameProgram.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/EventLog.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/RunFlags.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Storage.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/PictureStore.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteCache.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/common/GameDifficulty.h"
#include "game/common/GameSetting.h"
#include "game/common/SettingsRecord.h"
#include "game/host/AppLifecycleHandler.h"

namespace {
// With $RL_LOG_FIRST_FRAME set, each scene's first drawn frame is logged (the start-up
// measurement waits for the start menu's).
std::string& SceneAwaitingFirstFrame() {
    // Filled by the scene handler in Start and emptied by Frame after the draw. If two scenes load
    // before a draw, only the later name is logged.
    static std::string name;
    return name;
}
// Mouse positions come in window units; the UI lays out in the frame's pixels.
eng::Vector2 WindowToScreen(float x, float y) {
    return eng::Display::WindowToFrame({x, y});
}
// Fingers are numbered by arrival; SDL's finger ids are arbitrary.
int FingerSlot(SDL_FingerID id, bool down) {
    // The index is the pointer number and -1 marks a free place. With two fingers down as 0 and 1,
    // lifting the first frees 0, and the next finger to land takes 0 while the other stays 1.
    static std::vector<SDL_FingerID> slots;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == id) {
            // The place is freed but its number is still returned, so the Up event goes to the
            // same pointer as the Down did.
            if (!down) slots[i] = -1;
            return static_cast<int>(i);
        }
    // A lift of a finger that holds no place gets no number, and PollEvents drops the event.
    if (!down) return -1;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == -1) {
            slots[i] = id;
            return static_cast<int>(i);
        }
    slots.push_back(id);
    return static_cast<int>(slots.size()) - 1;
}
// Whether a file can be made at this path, found out before the run rather than after
// it: a folder that is a file or will not take a file fails here. Nothing is left behind.
bool CanWrite(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        why = "it is a folder";
        return false;
    }
    const bool existed = fs::exists(path, ec);
    // Opening a pipe for writing can block until something reads it, so only regular and new files
    // go through the trial open.
    if (existed && !fs::is_regular_file(path, ec)) return true; // a device or pipe: written as it is
    // Without O_TRUNC the trial leaves an existing file's contents alone; O_CREAT makes a missing
    // one, which is removed again below.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    if (!existed) fs::remove(path, ec);
    return true;
}

// Limits only the measured step; a --fixed-dt value is used as given.
constexpr float kMaxFrameDelta = 0.1f; // a stall (debugger, drag of the window) is not a time jump
// Whole milliseconds for SDL_Delay: 1000 / 16 gives at most about 62 frames a second.
constexpr uint32_t kFrameCapMs = 16;   // without vsync, about 60 Hz
} // namespace

int GameProgram::Main(int argc, const char* const* argv) {
    ProgramOptions options;
    // A status here means the run must not go on: 0 after help, 2 after a bad option. No
    // GameProgram has been made yet, so nothing needs shutting down.
    if (auto status = options.Parse(argc, argv)) return *status;
    GameProgram program(std::move(options));
    return program.Run();
}

bool GameProgram::InstallGameSystems() {
    eng::Layers::LoadSettings();
    // The one step here that can report failure. It comes before the Install calls, so a failure
    // leaves none of them done.
    if (!eng::SceneManager::LoadBuildList()) return false;
    eng::SceneManager::Install();
    eng::HostBridge::InstallPlatformHost();
    eng::HostBridge::Install();
    eng::Renderer2D::Install();
    eng::UiSystem::Install();
    eng::Joystick::BindModeSetting(&GameSetting::joystickDynamic);
    eng::AnimatorSystem::Install();
    eng::TweenManager::Install();
    AppLifecycleHandler::Install();
    eng::AppLifecycle::InstallWatch();
    return true;
}

bool GameProgram::Start() {
    // The options go into the global flags before any system is installed, so that code started
    // further down finds them already set.
    eng::RunFlags::headless = options_.headless;
    eng::RunFlags::noRender = options_.noRender;
    eng::RunFlags::offline = options_.offline;
    eng::RunFlags::autoplay = options_.autoplay;
    eng::RunFlags::debug = options_.debug;
#ifdef __ANDROID__
    // The back key comes to the game, as Escape, instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#endif
    if (options_.headless) {
        // SDL picks its drivers when a subsystem starts, so the hints have to be set before
        // SDL_Init. Audio is not among the subsystems started there; its hint waits for whoever
        // opens audio later.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::cerr << "rumble-lane: cannot start SDL: " << SDL_GetError() << "\n";
        return false;
    }
    IMG_Init(IMG_INIT_PNG);

    // Must come before the picture folder is built from this path, and before the settings are
    // read from the save folder.
    if (!options_.dataDir.empty()) eng::Storage::SetPersistentDataPath(options_.dataDir);
    // Backdrops made on an earlier start are read back instead of rasterised again.
    eng::PictureStore::Get().SetFolder(eng::Storage::PersistentDataPath() / "cache" / "pictures");
    // The test is whether a seed was given, not its value, so --seed 0 is a real, repeatable seed.
    eng::Random::Seed(options_.seed ? *options_.seed : std::random_device{}());
    eng::Time::Reset();

    // An output that cannot be written fails the run now, not after it has been played.
    if (options_.screenshotFrame > 0 && options_.screenshot.empty()) {
        std::cerr << "rumble-lane: --screenshot @" << options_.screenshotFrame
                  << ": no file name before the \"@\"\n";
        return false;
    }
    // Both outputs are written late, the recording in End and the picture in Frame, hence the
    // trial now. The events file needs none, as it is opened for real below.
    for (const auto& [option, path] :
         {std::pair{"--record", &options_.record}, std::pair{"--screenshot", &options_.screenshot}}) {
        std::string why;
        if (!path->empty() && !CanWrite(*path, why)) {
            std::cerr << "rumble-lane: " << option << ": cannot write \"" << *path << "\": " << why << "\n";
            return false;
        }
    }
    if (!options_.script.empty()) {
        std::string error;
        if (!script_.Load(options_.script, error)) {
            std::cerr << "rumble-lane: " << error << "\n";
            return false;
        }
    }
    // Frame and End ask the recorder itself whether it is recording, so this is the only place
    // where --record switches it on.
    if (!options_.record.empty()) recorder_.Start();
    if (!options_.events.empty() && !eng::EventLog::Open(options_.events)) {
        std::cerr << "rumble-lane: cannot write the events file \"" << options_.events << "\"\n";
        return false;
    }
    // The player's volumes, stick mode and window, from the save folder.
    SettingsRecord& settings = SettingsRecord::Current();
    settings.Apply();
    int width = options_.width, height = options_.height;
    // An explicit --size beats the remembered one, and a headless run ignores it so that its
    // picture does not depend on the last window. A width of 0 or less counts as nothing
    // remembered, which leaves 1280x720.
    const bool remembered = !options_.headless && !options_.sizeGiven && settings.windowWidth > 0;
    if (remembered) width = settings.windowWidth, height = settings.windowHeight;
    eng::Display::SetFrameCap(options_.frameCapWidth, options_.frameCapHeight);
    if (!options_.noRender && !eng::Display::Open(options_.headless, width, height)) return false;
    if (!options_.headless && settings.fullscreen) eng::Display::SetFullscreen(true);

    if (!InstallGameSystems()) return false;
    // Only tells Shutdown that there is a handler to remove; a start that fails before this line
    // leaves it 0.
    sceneHandler_ = 1;
    // Added before LoadNow at the end of Start, so the first scene is logged too and can decide
    // oneLevel_.
    eng::SceneManager::sceneLoaded().Add(this, [this](const eng::SceneInfo& scene) {
        if (scene.id >= 0)
            eng::EventLog::Record("scene", {{"id", scene.id}, {"name", scene.name}});
        else
            eng::EventLog::Record("scene", {{"name", scene.name}});
        // A bot sent straight into one level plays that level only: leaving it ends the run.
        if (!firstSceneSeen_) oneLevel_ = options_.autoplay && scene.id == GameSetting::level_play;
        // Closes the choice of oneLevel_ after the first scene. A bot that begins in a menu keeps
        // it false and may enter and leave levels freely; one that begins in level_play ends the
        // run when a different scene loads, while loading level_play again does not.
        firstSceneSeen_ = true;
        if (std::getenv("RL_LOG_FIRST_FRAME")) SceneAwaitingFirstFrame() = scene.name;
        if (oneLevel_ && scene.id != GameSetting::level_play) eng::RunFlags::quitRequested = true;
    });

    if (options_.testMode) {
        GameSetting::keepTestMode = true;
        GameSetting::isTest = true;
    }
    // Levels start at 0 and -1 means none was asked for, which leaves curLevelId as it is.
    if (options_.level >= 0) GameSetting::curLevelId = options_.level;
    if (!options_.difficulty.empty()) GameDifficulty::SetOverride(GameDifficulty::Parse(options_.difficulty));

    // The most specific option wins: scene name, scene number, level, then the build list's first
    // scene. "--scene 2 --level 5" opens scene 2 with curLevelId at 5, while "--level 5" alone
    // opens level_play. Parse sets either a name or a number, not both.
    const eng::SceneInfo* first = nullptr;
    if (!options_.sceneName.empty()) {
        first = eng::SceneManager::FindScene(options_.sceneName);
        if (!first) {
            std::cerr << "rumble-lane: --scene " << options_.sceneName << ": no scene has that name\n";
            return false;
        }
    } else if (options_.scene >= 0) {
        first = eng::SceneManager::FindScene(options_.scene);
        if (!first) {
            std::cerr << "rumble-lane: --scene " << options_.scene << ": no scene has that number\n";
            return false;
        }
    } else if (options_.level >= 0) {
        first = eng::SceneManager::FindScene(GameSetting::level_play);
    } else {
        first = eng::SceneManager::FindScene(eng::SceneManager::FirstSceneName());
    }
    // Catches the last two choices; the two --scene branches have already returned with their own
    // messages.
    if (!first) {
        std::cerr << "rumble-lane: the scene list names no first scene\n";
        return false;
    }
    return eng::SceneManager::LoadNow(*first);
}

// Empties SDL's whole queue once a frame. A quit event only clears the result, so the events
// queued behind it are still handled.
bool GameProgram::PollEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_KEYDOWN:
            // Key repeat is left out, or holding F11 would flip the window back and forth.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                RememberWindow(false); // the window's own size, before it fills the screen
                eng::Display::ToggleFullscreen();
                // Saved at once, unlike a resize: this call stores the new fullscreen state, while
                // the size stored just before stays.
                RememberWindow(true);
            }
            if (!e.key.repeat) eng::Input::SetKey(e.key.keysym.sym, true);
            break;
        case SDL_KEYUP:
            eng::Input::SetKey(e.key.keysym.sym, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; their mouse copies would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            eng::Input::FeedPointer(e.type == SDL_MOUSEBUTTONDOWN ? eng::PointerChange::Kind::Down
                                                                  : eng::PointerChange::Kind::Up,
                                    eng::Input::kMousePointerId, WindowToScreen(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            eng::Input::FeedPointer(eng::PointerChange::Kind::Move, eng::Input::kMousePointerId,
                                    WindowToScreen(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Movement counts as down, so a moving finger keeps its place, and only FINGERUP gives
            // it back.
            int slot = FingerSlot(e.tfinger.fingerId, e.type != SDL_FINGERUP);
            if (slot < 0) break;
            // SDL reports fingers as fractions from 0 to 1, not in window units, so WindowToScreen
            // does not fit here. At a width of 1280, an x of 0.5 becomes 640.
            eng::Vector2 at{e.tfinger.x * eng::Display::width(), e.tfinger.y * eng::Display::height()};
            auto kind = e.type == SDL_FINGERDOWN ? eng::PointerChange::Kind::Down
                        : e.type == SDL_FINGERUP ? eng::PointerChange::Kind::Up
                                                 : eng::PointerChange::Kind::Move;
            eng::Input::FeedPointer(kind, slot, at);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            eng::Input::HandleControllerEvent(e);
            break;
        case SDL_WINDOWEVENT:
            // SDL sends this for resizes by the user and by the program alike, so the switch made
            // by F11 comes through here too. RememberWindow then skips the size while the window
            // is fullscreen.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                eng::Display::OnResized();
                RememberWindow(false);
            }
            break;
        default:
            eng::AppLifecycle::HandleEvent(e); // background, foreground, terminating, low memory
            break;
        }
    }
    return open;
}

int GameProgram::Run() {
    // Begin has already shut everything down when it fails, so End must not follow.
    if (!Begin()) return 1;
    while (Frame()) {
    }
    return End();
}

bool GameProgram::Begin() {
    if (!Start()) {
        Shutdown();
        return false;
    }
    // A fresh Loop puts the frame count and status back to 0.
    loop_ = {};
    // Headless and fixed-step runs do not sleep between frames: they go as fast as the machine
    // allows.
    loop_.paced = !options_.headless && options_.fixedDt <= 0;
    // Stamped after Start, so the time spent loading does not count in the first frame's step.
    loop_.last = SDL_GetPerformanceCounter();
    return true;
}

bool GameProgram::Frame() {
    eng::World& world = eng::World::Get();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    // Counts from 1, the numbering that scripts, --frames and --screenshot @N go by.
    const int64_t frame = ++loop_.frame;
    bool running = true;
    uint32_t frameStartMs = SDL_GetTicks();
    float dt = options_.fixedDt;
    if (dt <= 0) {
        uint64_t now = SDL_GetPerformanceCounter();
        // With 10,000,000 ticks a second, a gap of 2,000,000 ticks is 0.2 s and is cut to 0.1. The
        // time beyond the limit is dropped, not caught up later.
        dt = std::min(kMaxFrameDelta, static_cast<float>((now - loop_.last) / ticksPerSecond));
        loop_.last = now;
    }
    recorder_.BeginFrame(frame);
    // Comes before both sources of input, the window's events and the script, so that what they
    // feed belongs to this frame.
    eng::Input::BeginFrame();
    eng::AppLifecycle::Serve();
    // A stop request only clears running. The frame is still stepped and drawn, which is what
    // gives a last-frame screenshot its picture.
    if (!PollEvents()) running = false;
    if (!script_.Apply(frame)) running = false;
    // Runs after the events and the script have set their keys, and before the step that uses the
    // axes.
    eng::Input::UpdateAxes(dt);

    world.Step(dt);
    if (recorder_.recording()) recorder_.EndFrame();
    if (!eng::EventLog::WriteError().empty()) {
        running = false; // the run is no use to whoever reads the file
        loop_.status = 1;
    }
    if (eng::RunFlags::quitRequested) running = false;
    // Checked after the step, so --frames 1 plays exactly one full frame.
    if (options_.frames > 0 && frame >= options_.frames) running = false;

    if (!options_.noRender) {
        // With a chosen frame only that one is shot; otherwise it is the frame on which running
        // turned false. Anything that can end the run must therefore be decided above this line.
        bool shoot = !options_.screenshot.empty() &&
                     (options_.screenshotFrame > 0 ? frame == options_.screenshotFrame : !running);
        eng::Display::RenderFrame(shoot ? options_.screenshot : std::string());
        if (shoot && eng::Display::LastScreenshotFailed()) {
            std::cerr << "rumble-lane: --screenshot: cannot write \"" << options_.screenshot << "\"\n";
            // The run goes on after a failed picture; only the exit status remembers it.
            loop_.status = 1;
        }
        if (std::string& drawn = SceneAwaitingFirstFrame(); !drawn.empty()) {
            eng::Log::Info("first frame of scene \"" + drawn + "\" drawn");
            drawn.clear();
        }
    }
#ifndef __EMSCRIPTEN__ // the browser paces its frames itself
    if (loop_.paced) {
        // A frame that took 5 ms sleeps 11 more; one that took 16 or longer does not sleep.
        uint32_t spent = SDL_GetTicks() - frameStartMs;
        if (spent < kFrameCapMs) SDL_Delay(kFrameCapMs - spent);
    }
#else
    (void)frameStartMs;
    (void)kFrameCapMs;
#endif
    return running;
}

int GameProgram::End() {
    int status = loop_.status;
    const int64_t lastFrame = loop_.frame;
    // For example, --screenshot shot.png@100 with --frames 60 ends before its picture, which
    // counts as a failed run.
    if (options_.screenshotFrame > 0 && eng::Time::frameCount() < options_.screenshotFrame) {
        eng::Log::Error("screenshot frame " + std::to_string(options_.screenshotFrame) +
                        " was never reached (the run ended at frame " +
                        std::to_string(eng::Time::frameCount()) + ")");
        status = 1;
    }
    // A status set by the game replaces the one gathered so far, but a failed log or recording
    // below still turns it into 1.
    if (eng::RunFlags::exitStatus != 0) status = eng::RunFlags::exitStatus;
    // The scene goes first: what it saves on its way out comes before the quit.
    eng::World::Get().Clear();
    // One save covers all the resizes since RememberWindow set the mark.
    if (windowMoved_) SettingsRecord::Current().Save();
    if (options_.noRender) {
        eng::EventLog::Record("quit");
    } else {
        // A drawn run tells how much rasterising the picture cache did.
        const eng::SpriteCache& pictures = eng::SpriteCache::Get();
        // The peak goes from bytes to units of 1 << 20: 50,331,648 bytes are logged as 48.
        eng::EventLog::Record(
            "quit", {{"svg_rasterised", static_cast<int64_t>(pictures.rasterisations())},
                     {"svg_rasterised_scene", static_cast<int64_t>(pictures.sceneRasterisations())},
                     {"pictures_evicted", static_cast<int64_t>(pictures.evictions())},
                     {"picture_cache_peak_mb", static_cast<double>(pictures.peakBytes()) / (1 << 20)}});
    }
    // Closed after the quit record, its last line, so a failure to write that line can still reach
    // the exit status.
    if (!eng::EventLog::Close()) {
        std::cerr << "rumble-lane: " << eng::EventLog::WriteError() << "\n";
        status = 1;
    }
    if (recorder_.recording()) {
        std::string error;
        if (!recorder_.Write(options_.record, lastFrame, error)) {
            std::cerr << "rumble-lane: " << error << "\n";
            status = 1;
        }
        recorder_.Stop();
    }
    Shutdown();
    return status;
}

void GameProgram::RememberWindow(bool saveNow) {
    SDL_Window* window = eng::Display::window();
    // Without a window there is no size or state to remember, and the stored settings stay as they
    // were.
    if (!window) return;
    SettingsRecord& settings = SettingsRecord::Current();
    settings.fullscreen = eng::Display::IsFullscreen();
    // The size of the window to come back to, not of the fullscreen desktop.
    if (!settings.fullscreen) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // Smaller sizes are not stored; 320 is also the least that --size takes.
        if (w >= 320 && h >= 320) settings.windowWidth = w, settings.windowHeight = h;
    }
    if (saveNow)
        settings.Save();
    else
        windowMoved_ = true; // a drag resizes many times: saved once at the end
}

// Also runs after a Start that stopped halfway, and after End, which has already cleared the world
// and closed the event log. Each call here must therefore put up with having little or nothing to
// do.
void GameProgram::Shutdown() {
    // The handler holds this object's address, so it must be gone before the program object is.
    if (sceneHandler_) eng::SceneManager::sceneLoaded().RemoveAll(this);
    eng::World::Get().Clear();
    AppLifecycleHandler::Uninstall();
    eng::AppLifecycle::Reset();
    eng::Audio::Shutdown();
    eng::UiSystem::Uninstall();
    eng::Input::CloseControllers();
    eng::FontLibrary::CloseAll();
    // Cached sprites go while the sprite registry still exists.
    eng::Resources::ClearCache();
    eng::EventLog::Close();
    // The window has to close while SDL is still running, so this stays ahead of SDL_Quit.
    eng::Display::Close();
    eng::PictureStore::Get().Finish(); // pictures still on their way to the disk
    IMG_Quit();
    SDL_Quit();
}
