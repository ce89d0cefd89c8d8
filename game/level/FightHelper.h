#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace eng {
class TweenAnimation;
}

// The "FIGHT!" banner: played when the fight begins, held back while a visiting boss
// makes its entrance.
class FightHelper : public eng::Component {
public:
    static FightHelper* share() { return eng::World::Service<FightHelper>(); }

    eng::Ref<eng::TweenAnimation> tween;

    void Start() override;

private:
    eng::Routine WaitForFight();
};
