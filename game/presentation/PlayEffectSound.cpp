#include "game/presentation/PlayEffectSound.h"

#include "engine/core/TypeRegistry.h"
#include "game/common/GameSetting.h"

namespace {
const auto typeNames = eng::RegisterEnum<AudioType>("AudioType")
                           .Value("Music", AudioType::Music)
                           .Value("Sound", AudioType::Sound);
const auto registration =
    eng::Register<PlayEffectSound>("PlayEffectSound").Field("type", &PlayEffectSound::type);
} // namespace

void PlayEffectSound::Awake() {
    audioSource = GetComponent<eng::AudioSource>();
    // Before the sources wake: a source that plays on waking starts already muted.
    Update();
}

void PlayEffectSound::Update() {
    const bool on = type == AudioType::Sound ? GameSetting::isSound : GameSetting::isMusic;
    // Every source of the object: the hero's sound player spreads over several.
    for (eng::AudioSource* source : gameObject().GetComponents<eng::AudioSource>())
        source->mute = !on;
}
