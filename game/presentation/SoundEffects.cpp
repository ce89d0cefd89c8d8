/*
 * Plays a clip as a one-shot on the shared instance's source, and quietly does nothing when the
 * clip, the instance or an audio source is missing.
 */
#include "game/presentation/SoundEffects.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "game/common/GameSetting.h"

namespace {
const auto registration = eng::Register<SoundEffects>("SoundEffects").Field("source", &SoundEffects::source);
}

void SoundEffects::Play(const std::shared_ptr<eng::AudioClip>& clip) {
    if (!GameSetting::isSound || !clip) return;
    SoundEffects* effects = share();
    if (!effects) return;
    eng::AudioSource* on =
        effects->source ? effects->source.get() : effects->GetComponent<eng::AudioSource>();
    if (on) on->PlayOneShot(clip);
}
