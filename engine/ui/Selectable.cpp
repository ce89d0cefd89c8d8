/*
 * Tracks hover and press from pointer events and turns them into a tint on the target graphic.
 * Each handler updates its flag and calls ApplyTint; LateUpdate repeats that, so fields written
 * directly also show.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
const auto registration = Register<Selectable>("Selectable")
                              .Field("interactable", &Selectable::interactable)
                              .Field("targetGraphic", &Selectable::targetGraphic)
                              .Field("normalColor", &Selectable::normalColor)
                              .Field("highlightedColor", &Selectable::highlightedColor)
                              .Field("pressedColor", &Selectable::pressedColor)
                              .Field("disabledColor", &Selectable::disabledColor)
                              .Op("SetInteractable", &Selectable::SetInteractable);
} // namespace

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    // Drops a press in progress, so enabling it again does not show the pressed colour.
    if (!value) pressed_ = false;
    ApplyTint();
}

Color Selectable::CurrentTint() const {
    // Order matters: disabled beats pressed, and pressed beats hovered.
    if (!interactable) return disabledColor;
    if (pressed_) return pressedColor;
    if (hovered_) return highlightedColor;
    return normalColor;
}

void Selectable::ApplyTint() {
    if (Graphic* g = targetGraphic.get()) g->tint = CurrentTint();
}

void Selectable::OnDisable() {
    // Cleared here so that stale flags do not colour the graphic when it is enabled again.
    pressed_ = hovered_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Not guarded by IsInteractable, unlike the press, so a release clears the flag in either
    // state.
    pressed_ = false;
    ApplyTint();
}

} // namespace eng
