#pragma once

#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

// An on/off switch: a click flips it, its graphic (the check mark) shows while on.
// Toggles that name the same group object behave as radio buttons: turning one on
// turns the others off, and clicking the one that is on keeps it on.
class Toggle : public Selectable {
public:
    bool isOn = true;
    Ref<Graphic> graphic;
    Ref<SceneObject> group;
    Event<bool> onValueChanged;
    std::vector<Binding> onValueChangedBindings; // called with the new value

    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    unsigned HandledEvents() const override { return Selectable::HandledEvents() | kClick; }
    void OnPointerClick(PointerEventData&) override;
    void Start() override { UpdateGraphic(); }

private:
    void UpdateGraphic();
};

} // namespace eng
