#pragma once

#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

// Pointer events of its object as events for code and as operations bound in data
// (press-and-hold buttons, release on exit). It takes only the kinds somebody listens to,
// so the others still reach handlers above it.
class EventTrigger : public Component, public PointerHandler {
public:
    Event<PointerEventData&> pointerEnter, pointerExit, pointerDown, pointerUp, pointerClick, beginDrag, drag,
        endDrag, drop;
    std::vector<Binding> onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick,
        onBeginDrag, onDrag, onEndDrag, onDrop;

    unsigned HandledEvents() const override;
    void OnPointerEnter(PointerEventData& e) override { Fire(pointerEnter, onPointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(pointerExit, onPointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(pointerDown, onPointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(pointerUp, onPointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(pointerClick, onPointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(beginDrag, onBeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(drag, onDrag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(endDrag, onEndDrag, e); }
    void OnDrop(PointerEventData& e) override { Fire(drop, onDrop, e); }

private:
    static void Fire(Event<PointerEventData&>& ev, const std::vector<Binding>& bindings, PointerEventData& e);
};

} // namespace eng
