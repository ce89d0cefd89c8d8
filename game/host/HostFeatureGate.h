#pragma once

#include <string>

#include "engine/core/Component.h"

// Keeps its object (a menu's "More games" button) only where the host can show what it
// leads to: `feature` is "moreGames" or "videoAds". Without such a host it hides itself
// as it first becomes active.
class HostFeatureGate : public eng::Component {
public:
    std::string feature = "moreGames";

    void Awake() override;
};
