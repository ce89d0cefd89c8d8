/*
 * Checks that clips in the music group play as streams on the mixer's one music channel, while
 * other clips stay decoded samples. Clips come from bundles built in memory or from a loose file;
 * the helpers turn them into sources, and each test calls Play itself and compares the source's
 * channel with SDL_mixer's own music state. Only one source at a time owns the music channel, and
 * several tests turn on who that is. The mixer runs in real time and not on the game clock, so
 * waiting is done by sleeping or polling instead of stepping the world.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/TestWav.h"

namespace {

namespace fs = std::filesystem;

// Music streams from the bundle's bytes on the mixer's music channel; the dummy driver
// plays it in real time, so the mixer's own state is polled with a generous timeout.
class MusicStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
        savedRoot_ = eng::Resources::Root();
        dir_ = fs::temp_directory_path() / ("rl_music_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Sound/Music");
        WriteWav(dir_ / "Sound/Music/theme.wav", 0.1f);
        eng::Resources::SetRoot(dir_);
        ASSERT_TRUE(eng::Audio::EnsureOpen()) << "the dummy audio driver should open";
    }
    void TearDown() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
        // Several tests load the same theme path, and one deletes the file after loading it.
        // Clearing the cache keeps a clip from one test from being handed to the next.
        eng::Resources::ClearCache();
        eng::Resources::SetRoot(savedRoot_);
        fs::remove_all(dir_);
    }

    // A bundle of the given entries, loaded back from its bytes.
    static std::shared_ptr<eng::AssetBundle>
    Bundle(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
        eng::BundleWriter writer("music");
        std::string error;
        // The entry's file name gets the .wav extension, by which the bundle picks the loader.
        // EXPECT is used because gtest's ASSERT macros cannot return from a function with a
        // result.
        for (const auto& [name, bytes] : entries)
            EXPECT_TRUE(writer.Add(name, name + ".wav", bytes, error)) << error;
        auto bytes = writer.ToBytes(error);
        EXPECT_TRUE(bytes) << error;
        return bytes ? eng::AssetBundle::LoadFromMemory(*bytes, "music.assetbundle", error) : nullptr;
    }
    // A music clip from a bundle entry, the bundle itself unloaded and gone.
    static std::shared_ptr<eng::AudioClip> FromBundle(const std::string& name, float seconds) {
        auto bundle = Bundle({{name, SquareWav(seconds)}});
        if (!bundle) return nullptr;
        auto clip = bundle->LoadAsset<eng::AudioClip>(name);
        // Unload(false) leaves loaded assets alive. The local bundle then goes out of scope, so
        // the clip must itself keep the bytes it streams from.
        bundle->Unload(false);
        // The group decides how the clip plays: with the music group it is streamed, with another
        // such as "effect" it is decoded. It is set here, before the first Play.
        if (clip) clip->SetGroup(eng::AudioClip::kMusicGroup);
        return clip;
    }
    static eng::AudioSource* Source(const std::shared_ptr<eng::AudioClip>& clip, bool loop) {
        auto* src = eng::World::Get().CreateObject("speaker")->AddComponent<eng::AudioSource>();
        // Turned off so that music starts at the test's own Play call and not when the component
        // wakes.
        src->playOnAwake = false;
        src->clip = clip;
        src->loop = loop;
        return src;
    }
    // Polls about every 5 ms until the condition holds or the time is up. The condition is tested
    // before the deadline, so one that is already true returns at once, and even a zero timeout
    // gets one try.
    static bool Within(double seconds, const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    fs::path savedRoot_, dir_;
};

TEST_F(MusicStreamTest, ABundleEntryPlaysAsAStreamAndIsNeverDecoded) {
    auto clip = FromBundle("fight1", 0.5f);
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->streamed());
    // The length has to be known without decoding the piece, since chunk() is still null after
    // Play.
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);

    eng::AudioSource* src = Source(clip, true);
    src->Play();
    EXPECT_EQ(src->channel(), eng::Audio::kMusicChannel);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(clip->chunk(), nullptr) << "music is read as it plays, never decoded whole";
    // Effects are never streamed: they stay decoded samples on the effect channels.
    auto effect = Bundle({{"hit", SquareWav(0.05f)}})->LoadAsset<eng::AudioClip>("hit");
    ASSERT_TRUE(effect);
    // The group is set before the clip is first asked for its samples; from here it must offer a
    // chunk and no music stream.
    effect->SetGroup("effect");
    EXPECT_FALSE(effect->streamed());
    EXPECT_EQ(effect->music(), nullptr);
    EXPECT_NE(effect->chunk(), nullptr);
    src->Stop();
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(MusicStreamTest, ALoopingPieceGoesOnAndAOnceOnlyPieceEnds) {
    struct Case {
        const char* what;
        bool loop;
    };
    for (const Case c : {Case{"looped", true}, Case{"once", false}}) {
        SCOPED_TRACE(c.what);
        eng::AudioSource* src = Source(FromBundle("jingle", 0.1f), c.loop);
        src->Play();
        ASSERT_EQ(src->channel(), eng::Audio::kMusicChannel);
        // Ten times its length: a piece played once has long ended by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        // After 1000 ms a 0.1 s loop has gone round about ten times and must still be playing. The
        // piece played once gets up to 3 s more, so a slow machine does not fail the test.
        if (c.loop)
            EXPECT_TRUE(Mix_PlayingMusic());
        else
            EXPECT_TRUE(Within(3, [] { return !Mix_PlayingMusic(); }));
        // Frees the music channel, so the next case does not see this one's music.
        src->Stop();
    }
}

TEST_F(MusicStreamTest, ANewPieceReplacesThePlayingOneAndTheOldSourceCannotStopIt) {
    auto menu = FromBundle("menu", 2.0f), fight = FromBundle("fight2", 2.0f);
    ASSERT_TRUE(menu && fight);
    eng::AudioSource* a = Source(menu, true);
    eng::AudioSource* b = Source(fight, true);
    a->Play();
    // Play takes the music channel over from whichever source holds it; the mixer can play only
    // one piece of music at a time.
    b->Play(); // the next scene's music starts before the last scene's source goes
    EXPECT_EQ(b->channel(), eng::Audio::kMusicChannel);
    // Ownership moved to the other source, so this Stop must leave the music alone. Without that
    // rule, tearing down an old scene would silence the new one.
    a->Stop();
    EXPECT_TRUE(Mix_PlayingMusic()) << "the old source no longer owns the music channel";
    // The same source switching pieces keeps the channel.
    b->clip = menu;
    b->Play();
    EXPECT_EQ(b->channel(), eng::Audio::kMusicChannel);
    EXPECT_TRUE(Mix_PlayingMusic());
    b->Stop();
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(MusicStreamTest, LooseMusicFilesStreamTooAndAreNotDecoded) {
    auto clip = eng::Resources::Load<eng::AudioClip>("Sound/Music/theme");
    ASSERT_TRUE(clip);
    // The group comes from the folder name in lower case, so the loose file counts as music
    // without a SetGroup call.
    EXPECT_EQ(clip->group(), "music");
    EXPECT_TRUE(clip->streamed());
    eng::AudioSource* src = Source(clip, true);
    src->Play();
    EXPECT_EQ(src->channel(), eng::Audio::kMusicChannel);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(clip->chunk(), nullptr);
}

TEST_F(MusicStreamTest, ABrokenPieceIsALoggedErrorAndPlaysNothing) {
    std::vector<std::string> errors;
    auto old = eng::Log::SetSink([&](eng::LogLevel l, const std::string& m) {
        if (l == eng::LogLevel::Error) errors.push_back(m);
    });
    // An entry that starts like a WAV file but holds no sound.
    std::vector<uint8_t> cut = SquareWav(0.1f);
    // 20 bytes is less than the 44-byte header of a plain WAV file, so the start is recognisable
    // but there is no sample data.
    cut.resize(20);
    auto bundle = Bundle({{"lose", cut}});
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadAsset<eng::AudioClip>("lose"), nullptr);
    EXPECT_NE(bundle->lastError().find("\"lose\""), std::string::npos) << bundle->lastError();

    // A loose piece that went missing after it was loaded: its first play says so.
    auto clip = eng::Resources::Load<eng::AudioClip>("Sound/Music/theme");
    ASSERT_TRUE(clip);
    // The clip is already loaded and its length known, but the file is opened only when it plays,
    // so the loss shows up at Play.
    fs::remove(dir_ / "Sound/Music/theme.wav");
    // Drops whatever the broken bundle entry logged, so the count below covers only the two plays.
    errors.clear();
    eng::AudioSource* src = Source(clip, true);
    src->Play();
    src->Play();
    // Restored before the checks, because the sink refers to the local vector.
    eng::Log::SetSink(old);
    EXPECT_EQ(src->channel(), -1);
    EXPECT_FALSE(Mix_PlayingMusic());
    ASSERT_EQ(errors.size(), 1u) << "said once, not at every play";
    EXPECT_NE(errors[0].find("theme.wav"), std::string::npos) << errors[0];
}

TEST_F(MusicStreamTest, PausingHoldsTheMusicAndTheDeviceClosingClosesTheStreams) {
    eng::AudioSource* src = Source(FromBundle("menu", 2.0f), true);
    src->Play();
    eng::Audio::Pause();
    EXPECT_TRUE(Mix_PausedMusic());
    eng::Audio::Resume();
    EXPECT_FALSE(Mix_PausedMusic());
    // Closing the device also closes the open stream, while source and clip live on. Nothing here
    // calls EnsureOpen: the next Play must reopen the device and the stream by itself.
    eng::Audio::Shutdown();
    // Reopened on the next play.
    src->Play();
    EXPECT_EQ(src->channel(), eng::Audio::kMusicChannel);
    EXPECT_TRUE(Mix_PlayingMusic());
}

} // namespace
