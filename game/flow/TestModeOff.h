#pragma once

#include "engine/core/Component.h"

// Leaves test mode when its scene is created, as the menus do: a screen opened on its
// own (--scene) then talks to the host like one reached through them. --test-mode wins.
class TestModeOff : public eng::Component {
public:
    void Awake() override;
};
