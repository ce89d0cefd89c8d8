#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class RectTransform;
} // namespace eng

// The small health bar of an ordinary enemy: an instance on the interface that follows
// a point of the enemy and hides while that point is off screen.
class BarFollow : public eng::Component {
public:
    static constexpr const char* kBarTemplate = "Prefabs/Enemy/enemyBar";
    static constexpr const char* kBarManager = "BarManager";

    float xOffset = 0;
    float yOffset = 170;
    eng::Ref<eng::RectTransform> recTransform;
    eng::Ref<eng::SceneObject> target;
    std::shared_ptr<eng::Prefab> barTemplate;
    eng::Ref<eng::Image> mBar;

    void Awake() override;
    void Update() override;

    void SetBarValue(float hp, float startHp);
    void DestroyThis();
};
