/*
 * Checks when SoundEffects::Play is heard, by counting sound events in the event log instead of
 * listening to a device. Play is static, so its result depends on the service object and the sound
 * setting that a test arranges beforehand. Heard then wraps the calls in a log file of their own
 * and returns the number of matching lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/flow/GameManager2D.h"
#include "game/presentation/SoundEffects.h"
#include "tests/game/level/LevelFixture.h"

namespace {

class SoundEffectsTest : public LevelFixture {
protected:
    // The effects heard while `play` runs, from an events file of its own.
    template <class F> int Heard(F play) {
        // The counter gives each call a new file, so events from an earlier call are not counted
        // again.
        const std::filesystem::path file = dir_.path() / ("heard" + std::to_string(++files_) + ".jsonl");
        eng::EventLog::Close();
        EXPECT_TRUE(eng::EventLog::Open(file.string()));
        play();
        eng::EventLog::Close();
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return Count(text.str(), R"("event":"sound","clip":"bell")");
    }
    int files_ = 0;
    // The name has to stay the one Heard searches for, or each count would be zero.
    std::shared_ptr<eng::AudioClip> clip = std::make_shared<eng::AudioClip>("bell", "none.wav");
};

TEST_F(SoundEffectsTest, OneShotOnlyWithAServiceAndTheSoundOn) {
    struct Case {
        const char* what;
        bool service, soundOn, handSource;
        int heard;
    } cases[] = {{"handed a source", true, true, true, 1},
                 {"its own object's source", true, true, false, 1},
                 {"sound off", true, false, true, 0},
                 {"no play screen", false, true, true, 0}};
    for (const auto& c : cases) {
        world().Clear();
        // The setting is static and outlives a case, so each case sets it anew.
        GameSetting::isSound = c.soundOn;
        // The speaker exists in each case, so silence comes from the setting or the absent service
        // and not from the lack of a source.
        auto* speaker = world().CreateObject("Speaker")->AddComponent<eng::AudioSource>();
        if (c.service) {
            eng::SceneObject* holder = world().CreateObject("Effects");
            holder->AddComponent<eng::AudioSource>();
            auto* effects = holder->AddComponent<SoundEffects>();
            if (c.handSource) effects->source = speaker;
        }
        EXPECT_EQ(Heard([this] {
                      SoundEffects::Play(clip);
                      // A null clip rides along in each case: it must neither fail nor add to the
                      // count.
                      SoundEffects::Play(nullptr);
                  }),
                  c.heard)
            << c.what;
    }
}

TEST_F(SoundEffectsTest, ThePlayManagerSetsItUpBesideItselfOnce) {
    auto* manager = world().CreateObject("GameManager")->AddComponent<GameManager2D>();
    // No step runs in between, so the service has to be there as soon as the manager has been
    // added.
    SoundEffects* effects = SoundEffects::share();
    ASSERT_TRUE(effects);
    EXPECT_EQ(&effects->gameObject(), &manager->gameObject());
    EXPECT_EQ(manager->gameObject().GetComponents<SoundEffects>().size(), 1u);
    // The manager's own source, added after it woke, is the one its effects play on.
    manager->_soundSource = manager->gameObject().AddComponent<eng::AudioSource>();
    EXPECT_EQ(Heard([this] { SoundEffects::Play(clip); }), 1);
}

} // namespace
