#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace eng {
class Text;
class TweenAnimation;
} // namespace eng

// The play screen's combo counter: hits less than 3 s apart add up; the best finished
// run feeds the results.
class Combo : public eng::Component {
public:
    static constexpr float kComboWindow = 3.0f;

    static Combo* share() { return eng::World::Service<Combo>(); }

    eng::Ref<eng::TweenAnimation> hitTween;
    bool isHit = false;
    float hitTimer = 0;
    int hitCount = 0;
    int maxCombo = 0;
    eng::Ref<eng::Text> _countText;

    void Awake() override;
    void Update() override;

    void InitShare() { eng::World::Get().PublishService(*this); }
    void AddCombo();
    int GetCombo() const { return hitCount; }
    int GetMaxCombo();
    void SetMaxCombe(int val) { maxCombo = val; }
};
