#pragma once

#include "engine/ui/PointerEventData.h"

namespace eng {

// A component that answers pointer events. Each event goes to the nearest object, from
// the topmost hit upwards, with a handler that takes that kind (see HandledEvents).
class PointerHandler {
public:
    enum Kind : unsigned {
        kEnter = 1u << 0,
        kExit = 1u << 1,
        kDown = 1u << 2,
        kUp = 1u << 3,
        kClick = 1u << 4,
        kBeginDrag = 1u << 5,
        kDrag = 1u << 6,
        kEndDrag = 1u << 7,
        kDrop = 1u << 8,
        kAll = (1u << 9) - 1,
    };

    virtual ~PointerHandler() = default;
    virtual unsigned HandledEvents() const = 0;

    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnDrop(PointerEventData&) {}
};

} // namespace eng
