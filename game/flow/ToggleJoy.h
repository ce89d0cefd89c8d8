#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Toggle.h"

// The pause panel's choice between the static (toggle 0) and the dynamic (toggle 1)
// joystick. The choice lives in GameSetting::joystickDynamic for the rest of the run.
class ToggleJoy : public eng::Component {
public:
    std::vector<eng::Ref<eng::Toggle>> toggles;
    // The play scene's joystick; found in the scene when not set.
    eng::Ref<eng::Joystick> joystick;

    void Awake() override;

    void SetStaticJoy();
    void SetDynamicJoy();

private:
    bool IsOff(size_t index) const;
    void Apply(bool dynamic);
};
