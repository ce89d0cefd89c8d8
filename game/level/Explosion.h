#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SpriteRenderer;
}

// A bomb's blast: knocks down every hero or enemy body it touches, friend or foe.
class Explosion : public eng::Component {
public:
    static constexpr float kBackY = -0.9f;

    int atkPoint = 20;
    eng::Transform* mTransform = nullptr;
    eng::Ref<eng::SpriteRenderer> _spriteRenderer;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;
};
