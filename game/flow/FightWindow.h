#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace eng {
class SceneObject;
}

// A window over the fight that holds it while it shows (the knapsack's panel). The fight's
// input and the back key ask it; the play manager marks it open and closed.
class FightWindow : public eng::Component {
public:
    static FightWindow* share() { return eng::World::Service<FightWindow>(); }

    bool isShow = false;

    // What the back key presses to put it away; null when it has none.
    virtual eng::SceneObject* CloseButton() const { return nullptr; }
};
