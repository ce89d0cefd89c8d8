#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace eng {
class AudioClip;
class BoxCollider2D;
class SpriteRenderer;
} // namespace eng

// The pickable part of a potion, on a child of the potion object: collectable by the
// hero's feet once it has lain for a moment, then it flies to the shop button.
class Drug : public eng::Component {
public:
    static constexpr float kPickDelay = 0.2f;
    static constexpr float kBackY = -0.6f;
    static constexpr const char* kShopButtonPath = "Canvas/UI/btn_Shop";

    int id = 3001;
    float addValue = 20;
    std::shared_ptr<eng::Sprite> _sprite;
    std::shared_ptr<eng::AudioClip> sound;
    eng::Ref<eng::BoxCollider2D> collider2D;
    eng::Ref<eng::SpriteRenderer> _spriteRenderer;
    eng::Transform* mTransform = nullptr;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    void AddCollider();

    // Every potion the hero's feet pick up, before it goes; the pack takes it in.
    static eng::Event<const Drug&>& onPicked();
};
