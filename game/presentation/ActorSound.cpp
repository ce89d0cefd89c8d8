/*
 * Gives an actor a small pool of audio sources and plays its clips through them. Start creates the
 * pool, and until then the list is empty and requests make no sound. The named moments choose a
 * clip and say whether it may go to a busy source; PlaySound then finds the source and honours the
 * global sound setting.
 */
#include "game/presentation/ActorSound.h"

#include <random>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/common/GameSetting.h"

namespace {
const auto registration = eng::Register<ActorSound>("ActorSound")
                              .Field("audioSourceCount", &ActorSound::audioSourceCount)
                              .Field("swing", &ActorSound::swing)
                              .Field("punch", &ActorSound::punch)
                              .Field("heavyHit", &ActorSound::heavyHit)
                              .Field("hurt", &ActorSound::hurt)
                              .Field("die", &ActorSound::die)
                              .Op("PlaySwing", &ActorSound::PlaySwing)
                              .Op("PlayHurt", &ActorSound::PlayHurt)
                              .Op("PlayDie", &ActorSound::PlayDie);
}

void ActorSound::Start() {
    eng::SceneObject* holder = eng::World::Get().CreateObject("SoundManager", &gameObject());
    audioSources.clear();
    for (int i = 0; i < audioSourceCount; ++i) {
        auto* source = holder->AddComponent<eng::AudioSource>();
        // Sources sound on request only, not when they are created.
        source->playOnAwake = false;
        audioSources.emplace_back(source);
    }
}

// Takes the first source if breakCurSound is set, busy or not, and otherwise the first free one.
// With three sources all playing, a further swing is dropped, while a death still sounds.
void ActorSound::PlaySound(const std::shared_ptr<eng::AudioClip>& sound, bool breakCurSound) {
    if (!GameSetting::isSound || !sound) return;
    for (const auto& source : audioSources) {
        if (!source) continue;
        if (!source->isPlaying()) {
            source->clip = sound;
            source->Play();
            return;
        }
        if (breakCurSound) {
            source->PlayOneShot(sound);
            return;
        }
    }
}

void ActorSound::PlaySound(const std::shared_ptr<eng::AudioClip>& sound, int maxCount) {
    if (maxCount > 0 && GameSetting::isSound && !audioSources.empty() && audioSources[0])
        audioSources[0]->PlayOneShot(sound);
}

void ActorSound::PlaySwing() {
    PlaySound(swing, false);
}

void ActorSound::PlayPunch(bool heavy) {
    // A heavy blow without a clip of its own falls through to the ordinary punches.
    if (heavy && heavyHit) return PlaySound(heavyHit, true);
    // Also keeps the remainder below from dividing by zero.
    if (punch.empty()) return;
    // A draw of its own: the game's seeded source must not run differently with sounds attached.
    static std::minstd_rand pick(7);
    // The generator is shared by all actors and starts from a fixed seed; the remainder keeps the
    // index inside the list.
    PlaySound(punch[pick() % punch.size()], true);
}

void ActorSound::PlayHurt() {
    PlaySound(hurt, false);
}

void ActorSound::PlayDie() {
    // A death is never lost behind a busy swing.
    PlaySound(die, true);
}
