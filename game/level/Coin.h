#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {
class AudioClip;
}

// Money on the street: pulled back within reach when dropped near the level's ends or
// off the ground band, collected by the hero's feet. Whoever keeps the coins listens to
// onCollected.
class Coin : public eng::Component {
public:
    // How far past the camera's limits a coin may lie.
    static constexpr float kEdgeMargin = 4.0f;

    int addValue = 0;
    std::shared_ptr<eng::AudioClip> sound;
    eng::Transform* mTransform = nullptr;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    // Every coin the hero's feet collect, before it goes.
    static eng::Event<const Coin&>& onCollected();
};
