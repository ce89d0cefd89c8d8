#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class TweenAnimation;
}

// The "FIGHT!" banner: played when the fight begins, held back while a visiting boss
// makes its entrance.
class FightHelper : public eng::Component {
public:
    static FightHelper* share() { return _share.get(); }

    eng::Ref<eng::TweenAnimation> tween;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine WaitForFight();
    static inline eng::Ref<FightHelper> _share;
};
