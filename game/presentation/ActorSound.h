#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// A few audio sources of an actor's own, on a child "SoundManager".
class ActorSound : public eng::Component {
public:
    int audioSourceCount = 3;
    std::vector<eng::Ref<eng::AudioSource>> audioSources;

    void Start() override;

    void PlaySound(const std::shared_ptr<eng::AudioClip>& sound, bool breakCurSound);
    void PlaySound(const std::shared_ptr<eng::AudioClip>& sound, int maxCount);
};
