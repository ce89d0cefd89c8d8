#include "game/presentation/ActorSound.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/flow/GameSetting.h"

namespace {
const auto registration =
    eng::Register<ActorSound>("ActorSound").Field("audioSourceCount", &ActorSound::audioSourceCount);
}

void ActorSound::Start() {
    eng::SceneObject* holder = eng::World::Get().CreateObject("SoundManager", &gameObject());
    audioSources.clear();
    for (int i = 0; i < audioSourceCount; ++i) {
        auto* source = holder->AddComponent<eng::AudioSource>();
        source->playOnAwake = false;
        audioSources.emplace_back(source);
    }
}

void ActorSound::PlaySound(const std::shared_ptr<eng::AudioClip>& sound, bool breakCurSound) {
    if (!GameSetting::isSound || !sound) return;
    for (const auto& source : audioSources) {
        if (!source) continue;
        if (!source->isPlaying()) {
            source->clip = sound;
            eng::Log::Info(sound->name());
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
