#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

// The boss warning of the play interface: shown, with its sound, when a boss appears.
class BossWarn : public eng::Component {
public:
    static BossWarn* share() { return eng::World::Service<BossWarn>(); }

    eng::Ref<eng::SceneObject> bossWarn;
    std::shared_ptr<eng::AudioClip> sound_bossWarn;

    void Awake() override;

    void ShowWarn();
};
