#pragma once

#include "engine/core/Component.h"

// Takes its object away a while after it first becomes active (effects, sparks).
class AutoDestroy : public eng::Component {
public:
    float time = 1; // seconds of game time
    bool useAutoDestroy = true;

    void DestroySelf();
    void Start() override;
};
