/*
 * Keeps a number within two limits and mirrors it in the anchors of a fill and a handle. Pointer
 * input becomes a fraction of the track's width, then a value through SetNormalizedValue and
 * SetValue, which clamps, redraws and notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
const auto registration = Register<Slider>("Slider")
                              .Base<Selectable>()
                              .Field("minValue", &Slider::minValue)
                              .Field("maxValue", &Slider::maxValue)
                              .Field("value", &Slider::value)
                              .Field("wholeNumbers", &Slider::wholeNumbers)
                              .Field("fillRect", &Slider::fillRect)
                              .Field("handleRect", &Slider::handleRect)
                              .Field("onValueChanged", &Slider::onValueChangedBindings)
                              .Op("SetValue", &Slider::SetValue);
} // namespace

float Slider::Clamp(float v) const {
    // The limits may be given in reverse, but std::clamp needs them in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below.
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float old = value;
    SetValueWithoutNotify(v);
    // Compared after clamping, so pushing further past a limit already reached notifies nobody.
    if (value == old) return;
    Guard::Run("Slider.onValueChanged", &gameObject(), [this] { onValueChanged.Raise(value); });
    // Iterates over a copy, so a binding that edits the list does not upset the loop.
    auto bindings = onValueChangedBindings;
    for (const Binding& b : bindings)
        b.Invoke(OpArg(value));
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = t;
    }
    if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

void Slider::SetFromPointer(Vector2 p) {
    RectTransform* area = nullptr;
    // The handle's parent is preferred; the fill's is tried if that has no RectTransform, then the
    // slider's own rectangle.
    for (RectTransform* r : {handleRect.get(), fillRect.get()})
        if (r && r->gameObject().parent())
            if ((area = r->gameObject().parent()->GetComponent<RectTransform>())) break;
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    UiRect rect = area->ScreenRect();
    if (rect.w <= 0) return;
    // With x 200 and width 400, a pointer at 300 gives 0.25, or 2.5 on a 0 to 10 range. Points
    // outside are clamped to the ends.
    SetNormalizedValue((p.x - rect.x) / rect.w);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

} // namespace eng
