#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioClip;
class SpriteRenderer;
} // namespace eng

// A lit bomb left by a barrel; its own animation sets it off.
class Bomb : public eng::Component {
public:
    static constexpr float kBackY = -0.9f;

    std::shared_ptr<eng::Prefab> explosion;
    std::shared_ptr<eng::AudioClip> sound_bomb;
    eng::Transform* mTransform = nullptr;
    eng::Ref<eng::SpriteRenderer> _spriteRenderer;

    void Awake() override;
    void Start() override;

    eng::SceneObject* Breake();
};
