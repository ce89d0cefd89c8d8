/*
 * Drives audio sources through the real SDL_mixer and checks them from both sides: what the source
 * reports and what the mixer's channels hold. Each test loads WAV clips written to a temporary
 * folder, attaches them to sources in the global world and starts or stops them. Changes to fields
 * such as mute reach the mixer on a world step, so the tests step the world between setting a
 * field and reading a channel. World, clock, resource root, log sink, event log and audio device
 * are shared by the whole process, so whatever a test changes has to be put back.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/TestWav.h"

namespace {

namespace fs = std::filesystem;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
        savedRoot_ = eng::Resources::Root();
        // The process id keeps test binaries running in parallel out of each other's folder. Tests
        // in one process reuse the same path, which is why TearDown removes it.
        dir_ = fs::temp_directory_path() / ("rl_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Sound");
        WriteWav(dir_ / "Sound/music.wav", 3.0f);
        WriteWav(dir_ / "Sound/blip.wav", 0.5f);
        std::ofstream(dir_ / "Sound/broken.wav") << "not a sound";
        eng::Resources::SetRoot(dir_);
        // A fatal failure in SetUp makes gtest skip the test body, so no test plays into a device
        // that did not open.
        ASSERT_TRUE(eng::Audio::EnsureOpen()) << "the dummy audio driver should open";
    }
    void TearDown() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
        eng::Resources::SetRoot(savedRoot_);
        fs::remove_all(dir_);
    }
    // Each call creates a new object, so repeated calls give independent sources. The raw pointer
    // belongs to the world and must not be used after World::Clear.
    eng::AudioSource* MakeSource(const char* clipPath, bool loop = false) {
        auto* src = eng::World::Get().CreateObject("speaker")->AddComponent<eng::AudioSource>();
        src->clip = eng::Resources::Load<eng::AudioClip>(clipPath);
        src->loop = loop;
        return src;
    }

    fs::path savedRoot_, dir_;
};

TEST_F(AudioTest, ClipsLoadByResourcePath) {
    auto music = eng::Resources::Load<eng::AudioClip>("Sound/music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->name(), "music");
    EXPECT_NEAR(music->length(), 3.0f, 0.05f);
    EXPECT_EQ(eng::Resources::LoadAll<eng::AudioClip>("Sound").size(), 2u); // broken.wav is no clip
    EXPECT_EQ(eng::Resources::Load<eng::AudioClip>("Sound/missing"), nullptr);
}

TEST_F(AudioTest, UndecodableFileIsReportedByName) {
    std::vector<std::string> errors;
    auto old = eng::Log::SetSink([&](eng::LogLevel l, const std::string& m) {
        if (l == eng::LogLevel::Error) errors.push_back(m);
    });
    EXPECT_EQ(eng::Resources::Load<eng::AudioClip>("Sound/broken"), nullptr);
    // The sink writes to a local vector by reference, so it is put back before the ASSERT below,
    // which may return early and leave it dangling.
    eng::Log::SetSink(old);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.wav"), std::string::npos) << errors[0];
}

enum class Then { OneShot, PlayOtherClip, Stop };
// One row of the table: the action taken while looping music plays, and what must hold one frame
// later. The name becomes part of the gtest test name, so it may hold only letters, digits and
// underscores.
struct OverCase {
    const char* name;
    Then then;
    bool musicStillPlays;
    bool sourcePlaying;
};
// gtest finds this by argument-dependent lookup and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const OverCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayOver : public AudioTest, public ::testing::WithParamInterface<OverCase> {};

TEST_P(PlayOver, WhatHappensToThePlayingClip) {
    eng::AudioSource* src = MakeSource("Sound/music", true);
    auto blip = eng::Resources::Load<eng::AudioClip>("Sound/blip");
    src->Play();
    // Kept before the action, because afterwards the source may report another channel or none.
    const int musicChannel = src->channel();
    ASSERT_GE(musicChannel, 0);
    Mix_Chunk* music = src->clip->chunk();
    switch (GetParam().then) {
    case Then::OneShot:
        src->PlayOneShot(blip);
        break;
    case Then::PlayOtherClip:
        src->clip = blip;
        src->Play();
        break;
    case Then::Stop:
        src->Stop();
        break;
    }
    eng::World::Get().Step(1.0f / 60);
    // Both halves are needed: a stopped channel can still return its last chunk, and a busy
    // channel may have been reused for the blip. Only a playing channel that holds the music's own
    // chunk counts.
    const bool musicPlays = Mix_Playing(musicChannel) && Mix_GetChunk(musicChannel) == music;
    EXPECT_EQ(musicPlays, GetParam().musicStillPlays);
    EXPECT_EQ(src->isPlaying(), GetParam().sourcePlaying);
}

// A one-shot is layered over the clip, so both flags stay true. Play with another clip ends the
// music but leaves the source playing, and Stop ends both.
INSTANTIATE_TEST_SUITE_P(Cases, PlayOver,
                         ::testing::Values(OverCase{"OneShotKeepsClip", Then::OneShot, true, true},
                                           OverCase{"PlayReplacesClip", Then::PlayOtherClip, false, true},
                                           OverCase{"StopSilences", Then::Stop, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, OneShotCountsAsPlayingAndStopEndsIt) {
    eng::AudioSource* src = MakeSource("Sound/music");
    EXPECT_FALSE(src->isPlaying());
    src->PlayOneShot(src->clip);
    EXPECT_TRUE(src->isPlaying());
    // channel() reports the clip started by Play, not one-shots, so it stays -1 although
    // isPlaying() is true.
    EXPECT_EQ(src->channel(), -1);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, VolumeAndMuteFollowTheFieldsEveryFrame) {
    eng::AudioSource* src = MakeSource("Sound/music", true);
    src->volume = 0.5f;
    src->Play();
    // Passing -1 reads the volume without changing it. MIX_MAX_VOLUME is 128, so 0.5 gives 64,
    // already set by Play before any step.
    EXPECT_EQ(Mix_Volume(src->channel(), -1), MIX_MAX_VOLUME / 2);
    src->mute = true;
    eng::World::Get().Step(1.0f / 60);
    EXPECT_EQ(Mix_Volume(src->channel(), -1), 0);
    EXPECT_TRUE(src->isPlaying()); // muted, not stopped
    src->mute = false;
    eng::World::Get().Step(1.0f / 60);
    EXPECT_EQ(Mix_Volume(src->channel(), -1), MIX_MAX_VOLUME / 2);
}

TEST_F(AudioTest, PlayOnAwakeStartsAndDeactivationStops) {
    eng::SceneObject* o = eng::World::Get().CreateObject("bgm");
    // Deactivated before the component is added, so the clip can be assigned before the source
    // wakes; activation then finds something to play.
    o->SetActive(false);
    auto* src = o->AddComponent<eng::AudioSource>();
    src->clip = eng::Resources::Load<eng::AudioClip>("Sound/music");
    o->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    o->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, BusyFightHasAChannelForEverySource) {
    std::vector<eng::AudioSource*> sources;
    // 24 looping sources need more than the 8 channels SDL_mixer allocates by default, and the
    // one-shot below adds a sound on top of them.
    for (int i = 0; i < 24; ++i)
        sources.push_back(MakeSource("Sound/music", true));
    for (auto* s : sources)
        s->Play();
    for (auto* s : sources)
        EXPECT_TRUE(s->isPlaying());
    sources[0]->PlayOneShot(eng::Resources::Load<eng::AudioClip>("Sound/blip"));
    sources[1]->Stop();
    EXPECT_FALSE(sources[1]->isPlaying());
    EXPECT_TRUE(sources[2]->isPlaying()); // stopping one leaves the others
}

TEST_F(AudioTest, WithoutDeviceSourcesAreSilentAndItIsSaidOnce) {
    auto music = eng::Resources::Load<eng::AudioClip>("Sound/music");
    eng::Audio::Shutdown();
    // The override priority beats the SDL_AUDIODRIVER environment variable, so the next attempt to
    // open the device has to fail.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    std::vector<std::string> warnings;
    auto old = eng::Log::SetSink([&](eng::LogLevel l, const std::string& m) {
        if (l == eng::LogLevel::Warning) warnings.push_back(m);
    });
    eng::AudioSource* src = MakeSource("Sound/music", true);
    // Uses the clip loaded while the device was still open, so the silence comes from the missing
    // device and not from a missing clip.
    src->clip = music;
    src->Play();
    src->PlayOneShot(music);
    src->Play();
    eng::World::Get().Step(1.0f / 60);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->channel(), -1);
    // Sink, driver hint and device state are restored before the checks, so later tests get the
    // dummy driver again even when this one fails.
    eng::Log::SetSink(old);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    eng::Audio::Shutdown();
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(eng::Audio::EnsureOpen());
}

} // namespace

namespace {

// Returns the lines without their newlines; a file that cannot be opened gives an empty vector,
// which the caller's size check catches.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The group is the lower-cased name of the clip's folder: Sound/music gives "sound" and
// Sound/hero/step gives "hero". The logged level is the effective one, so the muted one-shot is
// written as 0 and not 0.5.
TEST_F(AudioTest, EveryStartIsAnEventWithTheClipItsGroupAndItsLevel) {
    fs::create_directories(dir_ / "Sound/hero");
    WriteWav(dir_ / "Sound/hero/step.wav", 0.2f);
    const fs::path events = dir_ / "events.jsonl";
    ASSERT_TRUE(eng::EventLog::Open(events.string()));
    eng::AudioSource* src = MakeSource("Sound/music", true);
    src->volume = 0.5f;
    src->Play();
    src->mute = true;
    src->PlayOneShot(eng::Resources::Load<eng::AudioClip>("Sound/hero/step"));
    // Closed before reading, so both lines are in the file.
    eng::EventLog::Close();
    const auto lines = Lines(events);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("event":"sound","clip":"music","group":"sound","volume":0.5)"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(R"("event":"sound","clip":"step","group":"hero","volume":0)"), std::string::npos)
        << lines[1];
}

TEST_F(AudioTest, ASoundKeepsItsSourceBusyForItsLengthOnTheGameClock) {
    eng::AudioSource* src = MakeSource("Sound/blip"); // 0.5 s
    src->Play();
    // The steps take far less real time than the clip lasts, so only the game clock can end it: 25
    // x 0.01 is 0.25 s, below the 0.5 s length, and 30 more steps reach 0.55 s.
    for (int i = 0; i < 25; ++i)
        eng::World::Get().Step(0.01f);
    EXPECT_TRUE(src->isPlaying()) << "after 0.25 s";
    for (int i = 0; i < 30; ++i)
        eng::World::Get().Step(0.01f);
    EXPECT_FALSE(src->isPlaying()) << "after 0.55 s";
}

TEST_F(AudioTest, AGroupsVolumeScalesEverySoundOfThatGroup) {
    eng::AudioSource* src = MakeSource("Sound/music", true); // the folder "Sound": group "sound"
    src->Play();
    eng::Audio::SetGroupVolume("sound", 0.25f);
    eng::World::Get().Step(1.0f / 60);
    EXPECT_EQ(Mix_Volume(src->channel(), -1), MIX_MAX_VOLUME / 4);
    eng::Audio::SetGroupVolume("other", 0.0f);
    eng::World::Get().Step(1.0f / 60);
    EXPECT_EQ(Mix_Volume(src->channel(), -1), MIX_MAX_VOLUME / 4);
    // Group volumes are global and the fixture does not reset them, so both go back to 1 here. The
    // checks above are EXPECTs, so a failure still reaches these lines.
    eng::Audio::SetGroupVolume("sound", 1.0f);
    eng::Audio::SetGroupVolume("other", 1.0f);
}

} // namespace
