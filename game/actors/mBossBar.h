#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"

namespace eng {
class Image;
class TweenAnimation;
} // namespace eng

// The boss health bar of the play interface: the boss's portrait, an immediate fill
// and a trailing fill that shows the last loss a moment later.
class mBossBar : public eng::Component {
public:
    static mBossBar* share() { return eng::World::Service<mBossBar>(); }

    eng::Ref<eng::Image> _icon;
    eng::Ref<eng::Image> hp;
    eng::Ref<eng::Image> hp_real;
    eng::Ref<eng::SceneObject> fireObject;
    // Portraits of enemy kinds 2001..2004.
    std::vector<std::shared_ptr<eng::Sprite>> bossSprite;
    eng::Ref<eng::TweenAnimation> tweenBoss;
    float lastHP = 0;

    void Awake() override;

    void ShowBar(int enemyId);
    void SetValue(int hp, float startHp);
    void IsAngly();

    static int PortraitIndex(int enemyId);
};
