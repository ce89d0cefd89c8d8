#pragma once

#include "engine/core/Component.h"

// Sits in the level-select scene and builds its screen from the template "SelectHelper".
class UISelectMenu : public eng::Component {
public:
    void Awake() override;
};
