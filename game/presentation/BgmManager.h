#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

// The music holder: play music, menu music and the two jingles, kept across scenes.
class BgmManager : public eng::Component {
public:
    // The most recently created holder.
    static BgmManager* share() { return eng::World::Service<BgmManager>(); }

    std::vector<std::shared_ptr<eng::AudioClip>> bgmClips;
    std::shared_ptr<eng::AudioClip> menuMusic;
    std::shared_ptr<eng::AudioClip> winMusic;
    std::shared_ptr<eng::AudioClip> loseMusic;

    void Awake() override;
};
