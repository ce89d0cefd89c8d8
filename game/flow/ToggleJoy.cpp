#include "game/flow/ToggleJoy.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/common/GameSetting.h"
#include "game/common/SettingsRecord.h"

namespace {
const auto registration = eng::Register<ToggleJoy>("ToggleJoy")
                              .Field("toggles", &ToggleJoy::toggles)
                              .Field("joystick", &ToggleJoy::joystick)
                              .Op("SetStaticJoy", &ToggleJoy::SetStaticJoy)
                              .Op("SetDynamicJoy", &ToggleJoy::SetDynamicJoy);
} // namespace

void ToggleJoy::Awake() {
    const bool dynamic = GameSetting::joystickDynamic;
    if (toggles.size() > 0 && toggles[0]) toggles[0]->SetIsOnWithoutNotify(!dynamic);
    if (toggles.size() > 1 && toggles[1]) toggles[1]->SetIsOnWithoutNotify(dynamic);
}

bool ToggleJoy::IsOff(size_t index) const {
    return index < toggles.size() && toggles[index] && !toggles[index]->isOn;
}

// The toggles are a radio pair: the one switched off reports too, and must not win.
void ToggleJoy::SetStaticJoy() {
    if (!IsOff(0)) Apply(false);
}

void ToggleJoy::SetDynamicJoy() {
    if (!IsOff(1)) Apply(true);
}

void ToggleJoy::Apply(bool dynamic) {
    if (!joystick) joystick = eng::World::Get().FindObjectOfType<eng::Joystick>(true);
    if (joystick) joystick->SetDynamic(dynamic);
    GameSetting::joystickDynamic = dynamic;
    // The pause panel's choice is the settings' stick mode: remembered the same way.
    SettingsRecord& settings = SettingsRecord::Current();
    if (settings.stickDynamic == dynamic) return;
    settings.stickDynamic = dynamic;
    settings.Save();
}
