/*
 * Tests how the app's moves to the background, back, to low memory and to its end are reported,
 * how the back key reads as Escape, and how sound is held and released. SDL events go in, either
 * straight through HandleEvent or pushed from another thread, and the fixture collects the state
 * names its listener hears. What the engine writes to its event log is read back from a file in a
 * temporary directory. The engine state involved is global, so it is reset before and after each
 * test.
 */
#include "engine/input/AppLifecycle.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <fstream>
#include <sstream>

#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "support/TempDir.h"
#include "support/TestWav.h"

namespace {

class AppLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::AppLifecycle::Reset();
        eng::Input::Reset();
        eng::EventLog::Open((dir_.path() / "events.jsonl").string());
        eng::AppLifecycle::changed().Add(
            this, [this](eng::AppState s) { heard.push_back(eng::AppLifecycle::Name(s)); });
    }
    void TearDown() override {
        eng::AppLifecycle::Reset();
        eng::Input::Reset();
        // A test that stops early while sound is paused would otherwise leave it held for the next
        // one.
        eng::Audio::Resume();
        eng::EventLog::Close();
    }
    // Closes the log so that the file is complete before it is read. Call it after the last action
    // whose entry matters, because the log is not opened again.
    std::string Events() {
        eng::EventLog::Close();
        std::ifstream in(dir_.path() / "events.jsonl");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The event is zeroed and only its type is set, which is enough for the app events used here.
    static SDL_Event Of(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    }
    std::vector<std::string> heard;
    TempDir dir_;
};

TEST_F(AppLifecycleTest, SdlsAppEventsAreRaisedOnceEachAndWritten) {
    // Three background events, three foreground events and two single ones come down to four
    // reports: a repeat of the present state is taken in but not raised again.
    const Uint32 sequence[] = {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND,
                               SDL_APP_WILLENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND,
                               SDL_APP_DIDENTERFOREGROUND,  SDL_APP_DIDENTERFOREGROUND,
                               SDL_APP_LOWMEMORY,           SDL_APP_TERMINATING};
    // True means the event was an app event, even when it changed nothing; the key press below
    // gives false.
    for (Uint32 type : sequence)
        EXPECT_TRUE(eng::AppLifecycle::HandleEvent(Of(type)));
    EXPECT_FALSE(eng::AppLifecycle::HandleEvent(Of(SDL_KEYDOWN)));
    EXPECT_EQ(heard, (std::vector<std::string>{"background", "foreground", "low_memory", "terminating"}))
        << "a second background or foreground changes nothing";
    const std::string e = Events();
    for (const char* state : {"background", "foreground", "low_memory", "terminating"})
        EXPECT_NE(e.find(std::string("\"event\":\"app\",\"state\":\"") + state + "\""), std::string::npos)
            << state;
}

TEST_F(AppLifecycleTest, NamesReadBack) {
    for (auto s : {eng::AppState::Background, eng::AppState::Foreground, eng::AppState::Terminating,
                   eng::AppState::LowMemory})
        EXPECT_EQ(eng::AppLifecycle::FromName(eng::AppLifecycle::Name(s)), s);
    EXPECT_EQ(eng::AppLifecycle::FromName("asleep"), std::nullopt);
}

// Android tells of the background on its own thread; the report waits for the main
// thread's next frame, and its copy in the event queue is not heard a second time.
TEST_F(AppLifecycleTest, AReportFromAnotherThreadIsServedOnTheMainThreadOnce) {
    // The event queue must be up before the watch is installed and before another thread can push
    // to it.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    eng::AppLifecycle::InstallWatch();
    // SDL runs its event watches on the thread that pushes and also puts the event in the queue,
    // so one push arrives by two paths.
    std::thread activity([] {
        SDL_Event e = Of(SDL_APP_WILLENTERBACKGROUND);
        SDL_PushEvent(&e);
    });
    // The main thread's frames: serve, then the pump.
    bool servedBeforeThePump = false;
    // The queue is not polled in this loop, so whatever is heard came through the watch and Serve.
    // The limit of 200 rounds, at least 1 ms each, ends the wait if nothing is reported.
    for (int frame = 0; frame < 200 && !servedBeforeThePump; ++frame) {
        eng::AppLifecycle::Serve();
        servedBeforeThePump = !heard.empty();
        SDL_Delay(1);
    }
    activity.join();
    EXPECT_TRUE(servedBeforeThePump);
    EXPECT_TRUE(eng::AppLifecycle::inBackground());
    SDL_Event e;
    int copies = 0;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_APP_WILLENTERBACKGROUND) {
            // Other events may be in the queue, so only this type is counted. Handing the copy on
            // must leave heard as it was, which the last comparison checks.
            ++copies;
            eng::AppLifecycle::HandleEvent(e);
        }
    EXPECT_EQ(copies, 1);
    // Terminating from the host's thread is flushed once too, though not a state change.
    std::thread ending([] {
        SDL_Event t = Of(SDL_APP_TERMINATING);
        SDL_PushEvent(&t);
    });
    // The first entry is the background report from above, so the second can only be a new one.
    while (heard.size() < 2) {
        eng::AppLifecycle::Serve();
        SDL_Delay(1);
    }
    ending.join();
    // Empties the queue of the terminating copy, which must not add a third entry.
    while (SDL_PollEvent(&e))
        eng::AppLifecycle::HandleEvent(e);
    EXPECT_EQ(heard, (std::vector<std::string>{"background", "terminating"}));
    eng::AppLifecycle::RemoveWatch();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(AppLifecycleTest, TheBackKeyIsEscapeToEveryReader) {
    eng::Input::SetKey(SDLK_AC_BACK, true);
    EXPECT_TRUE(eng::Input::GetKeyDown(SDLK_ESCAPE));
    EXPECT_TRUE(eng::Input::GetKeyDown("Escape"));
    EXPECT_TRUE(eng::Input::GetBackKeyDown());
    // Starts a new frame so that the release is read apart from the press.
    eng::Input::BeginFrame();
    eng::Input::SetKey(SDLK_AC_BACK, false);
    EXPECT_TRUE(eng::Input::GetKeyUp(SDLK_ESCAPE));
    EXPECT_FALSE(eng::Input::GetKey(SDLK_ESCAPE));
}

TEST_F(AppLifecycleTest, PausedSoundHoldsUntilResumedAndSaysSo) {
    ASSERT_TRUE(eng::Audio::EnsureOpen()) << "the dummy audio driver should open";
    WriteWav(dir_.path() / "music.wav", 2.0f);
    Mix_Chunk* chunk = Mix_LoadWAV((dir_.path() / "music.wav").string().c_str());
    ASSERT_TRUE(chunk);
    const uint64_t owner = eng::Audio::NewOwner();
    const int music = eng::Audio::Play(chunk, true, owner);
    ASSERT_GE(music, 0);
    EXPECT_FALSE(eng::Audio::IsPaused());
    // Called twice, as Resume is below, so that the counts at the end show a repeated call writes
    // no second entry.
    eng::Audio::Pause();
    eng::Audio::Pause();
    EXPECT_TRUE(eng::Audio::IsPaused());
    EXPECT_EQ(Mix_Paused(music), 1);
    EXPECT_TRUE(eng::Audio::IsPlaying(music, owner))
        << "held, not stopped: its source does not start it again";
    const int late = eng::Audio::Play(chunk, false, owner);
    EXPECT_EQ(Mix_Paused(late), 1) << "a sound started in the background waits too";
    eng::Audio::Resume();
    eng::Audio::Resume();
    EXPECT_FALSE(eng::Audio::IsPaused());
    EXPECT_EQ(Mix_Paused(music), 0);
    EXPECT_EQ(Mix_Paused(late), 0);
    // Ends playback before the chunk is freed, since the channels read their sound from it.
    Mix_HaltChannel(-1);
    Mix_FreeChunk(chunk);
    eng::Audio::Shutdown();
    const std::string e = Events();
    // Counts how often a text occurs in the log, so the checks can demand exactly one entry where
    // a plain search would also accept two.
    auto count = [&](const std::string& needle) {
        size_t n = 0;
        for (size_t at = e.find(needle); at != std::string::npos; at = e.find(needle, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\"event\":\"audio\",\"state\":\"paused\""), 1u);
    EXPECT_EQ(count("\"event\":\"audio\",\"state\":\"resumed\""), 1u);
}

} // namespace
