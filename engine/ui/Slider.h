#pragma once

#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

// A value between min and max shown by a fill rectangle and a handle, left to right.
// Pressing or dragging inside it sets the value from the pointer's place along the
// handle's (or fill's) parent rectangle.
class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;
    std::vector<Binding> onValueChangedBindings;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    unsigned HandledEvents() const override {
        return Selectable::HandledEvents() | kBeginDrag | kDrag | kEndDrag;
    }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    void Start() override { UpdateVisuals(); }

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vector2 screenPoint);
};

} // namespace eng
