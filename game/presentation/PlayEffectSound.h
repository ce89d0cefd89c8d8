#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

enum class AudioType : int { Music = 0, Sound = 1 };

// Mutes its object's audio sources whenever the setting that governs them is off.
class PlayEffectSound : public eng::Component {
public:
    eng::Ref<eng::AudioSource> audioSource;
    AudioType type = AudioType::Sound;

    void Awake() override;
    void Update() override;
};
