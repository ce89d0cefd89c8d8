#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Keeps its object (a menu's "More games" button) only where the host can show what it
// leads to: `feature` is "moreGames" or "videoAds". Without such a host it hides itself
// as it first becomes active, and the button it shared a row with moves to the middle
// of the two places, so the row stays centred.
class HostFeatureGate : public eng::Component {
public:
    std::string feature = "moreGames";
    eng::Ref<eng::SceneObject> rowPartner;

    void Awake() override;
};
