#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
}

// A barrel on the street. The first blow plays its breaking animation, whose end leaves
// a bomb or a potion behind; later blows do nothing.
class Casks : public eng::Component {
public:
    static constexpr float kFrontY = -2.0f;
    static constexpr float kBackY = -0.7f;

    eng::Transform* mTransform = nullptr;
    eng::Ref<eng::AudioSource> _audioSource;
    bool isBreake = false;

    void Awake() override;
    void Start() override;

    void Breake();
    void DestroyThis();
    void ResetPos();
    void RandPosX();
};
