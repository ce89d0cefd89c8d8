/*
 * Plays short clips through the real SDL mixer and counts the busy channels to see how
 * AudioManager and ActorSound share out a few sources. SetUp writes two clips to a temporary
 * folder, makes it the resource root and opens the device before the manager is created, since the
 * manager has its clips and sources without a frame being run. The sound switch is a global
 * setting, so it is reset before and after a test.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "game/common/GameSetting.h"
#include "game/presentation/ActorSound.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/PlayEffectSound.h"
#include "support/TempDir.h"
#include "support/TestWav.h"
#include "support/WorldFixture.h"

namespace {

class AudioManagerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameSetting::ResetToDefaults();
        saved_ = eng::Resources::Roots();
        WriteWav(dir_.path() / "Sound/hero/damage.wav", 20);
        WriteWav(dir_.path() / "Sound/hero/Step_001.wav", 20);
        eng::Resources::SetRoot(dir_.path());
        ASSERT_TRUE(eng::Audio::EnsureOpen());
        eng::SceneObject* o = world().CreateObject("AudioManager");
        // The sources must exist before the manager is added. With playOnAwake off they stay
        // silent, so the channel count starts at zero.
        for (int i = 0; i < 3; ++i)
            o->AddComponent<eng::AudioSource>()->playOnAwake = false;
        audio = o->AddComponent<AudioManager>();
    }
    void TearDown() override {
        // Order matters: the world goes first so that its sources are gone, then the channels are
        // halted, and then the cached clips are dropped. Mixer channels are shared by the whole
        // process, so a sound left running would spoil the next test's count.
        world().Clear();
        Mix_HaltChannel(-1);
        eng::Resources::ClearCache();
        eng::Resources::SetRoots(saved_);
        GameSetting::ResetToDefaults();
        WorldFixture::TearDown();
    }
    static int Sounding() { return Mix_Playing(-1); }

    TempDir dir_;
    std::vector<std::filesystem::path> saved_;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, FreeSourcesFirstAndOnlyABreakingSoundWhenAllAreBusy) {
    EXPECT_EQ(audio->AudioClipDict.size(), 2u);
    for (int i = 0; i < 3; ++i)
        audio->PlaySound("damage", false);
    ASSERT_EQ(Sounding(), 3);
    for (const auto& s : audio->audioSources)
        EXPECT_TRUE(s->isPlaying()) << "spread over every source";
    audio->PlayRandSound({"Step_001"}, false);
    EXPECT_EQ(Sounding(), 3) << "all busy: a step is dropped";
    // The count rises to 4 because the new sound takes another channel; the three that were
    // playing are not cut off.
    audio->PlaySound("damage", true);
    EXPECT_EQ(Sounding(), 4) << "a breaking sound plays over the first source";
}

TEST_F(AudioManagerTest, BySourceIdOnlyOnAFreeSourceInRange) {
    struct Case {
        int id;
        int sounding;
    } cases[] = {{3, 0}, {-1, 0}, {1, 1}, {1, 1}, {2, 2}};
    // With three sources the valid ids are 0 to 2, so 3 and -1 play nothing. The second call for
    // source 1 finds it busy and is dropped, which keeps the count at 1.
    for (const auto& c : cases) {
        audio->PlaySound("damage", c.id);
        EXPECT_EQ(Sounding(), c.sounding) << "source " << c.id;
    }
}

TEST_F(AudioManagerTest, AMissingClipIsSilentAndLoggedOnce) {
    // The type of the last argument picks the overload: a bool says whether the sound may break
    // in, an int names a source. The 0 below therefore means source 0 and not false.
    audio->PlaySound("skill3_hit", true);
    audio->PlaySound("skill3_hit", false);
    audio->PlaySound("skill3_hit", 0);
    EXPECT_EQ(Sounding(), 0);
    int lines = 0;
    for (const auto& l : logLines)
        lines += l.find("skill3_hit") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(AudioManagerTest, TheSoundSwitchMutesEverySourceOfTheObject) {
    audio->gameObject().AddComponent<PlayEffectSound>();
    GameSetting::isSound = false;
    Frames(1);
    for (const auto& s : audio->audioSources)
        EXPECT_TRUE(s->mute);
    GameSetting::isSound = true;
    Frames(1);
    for (const auto& s : audio->audioSources)
        EXPECT_FALSE(s->mute);
}

// ActorSound brings its own three sources, which are there after one frame. The fourth plain
// request is dropped, a breaking one still plays, and with the sound switch off even a breaking
// one stays silent.
TEST_F(AudioManagerTest, AnActorsOwnSourcesFillUpThenBreakOnRequest) {
    eng::SceneObject* actor = world().CreateObject("Enemy");
    auto* sound = actor->AddComponent<ActorSound>();
    Frames(1);
    ASSERT_EQ(sound->audioSources.size(), 3u);
    auto clip = audio->GetClip("damage");
    for (int i = 0; i < 4; ++i)
        sound->PlaySound(clip, false);
    EXPECT_EQ(Sounding(), 3);
    sound->PlaySound(clip, true);
    EXPECT_EQ(Sounding(), 4);
    GameSetting::isSound = false;
    sound->PlaySound(clip, true);
    sound->PlaySound(clip, 5);
    EXPECT_EQ(Sounding(), 4);
}

} // namespace
