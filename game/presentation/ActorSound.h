#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// A few audio sources of an actor's own, on a child "SoundManager", and the actor's own
// clips: its swing, its blows landing, its flinch and its death.
class ActorSound : public eng::Component {
public:
    int audioSourceCount = 3;
    std::vector<eng::Ref<eng::AudioSource>> audioSources;

    std::shared_ptr<eng::AudioClip> swing;
    std::vector<std::shared_ptr<eng::AudioClip>> punch; // one at random per landed blow
    std::shared_ptr<eng::AudioClip> heavyHit;
    std::shared_ptr<eng::AudioClip> hurt;
    std::shared_ptr<eng::AudioClip> die;

    void Start() override;

    void PlaySound(const std::shared_ptr<eng::AudioClip>& sound, bool breakCurSound);
    void PlaySound(const std::shared_ptr<eng::AudioClip>& sound, int maxCount);

    // The actor's moments; each is silent when its clip is not set.
    void PlaySwing();
    void PlayPunch(bool heavy);
    void PlayHurt();
    void PlayDie();
};
