/*
 * Flips an on/off state on a click and tells listeners: first the code event, then the scene
 * bindings. A toggle turned on also searches the world for others naming its group and turns them
 * off, so their notifications come before its own.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Guard.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace eng {
namespace {
const auto registration = Register<Toggle>("Toggle")
                              .Base<Selectable>()
                              .Field("isOn", &Toggle::isOn)
                              .Field("graphic", &Toggle::graphic)
                              .Field("group", &Toggle::group)
                              .Field("onValueChanged", &Toggle::onValueChangedBindings)
                              .Op("SetIsOn", &Toggle::SetIsOn);
} // namespace

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    UpdateGraphic();
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    if (value && group) {
        // The nested calls pass false, so they skip this branch and do not search the group again.
        for (Toggle* other : gameObject().world().FindObjectsOfType<Toggle>(true))
            if (other != this && other->group == group.get() && other->isOn) other->SetIsOn(false);
    }
    Guard::Run("Toggle.onValueChanged", &gameObject(), [&] { onValueChanged.Raise(value); });
    // Loops over a copy, so a binding that changes the list does not disturb the iteration.
    auto bindings = onValueChangedBindings;
    for (const Binding& b : bindings)
        b.Invoke(OpArg(value));
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (group && isOn) return;
    SetIsOn(!isOn);
}

} // namespace eng
