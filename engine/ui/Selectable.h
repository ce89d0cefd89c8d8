#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

// The common part of buttons, toggles and sliders: whether it answers, and the tint of
// its target graphic for normal, hovered, pressed and disabled.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic; // its own object's graphic when not set
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    void SetInteractable(bool value);
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    Color CurrentTint() const;

    unsigned HandledEvents() const override { return kEnter | kExit | kDown | kUp; }
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;

    void Awake() override;
    void LateUpdate() override { ApplyTint(); }
    void OnDisable() override;

protected:
    void ApplyTint();

private:
    bool pressed_ = false;
    bool hovered_ = false;
};

} // namespace eng
