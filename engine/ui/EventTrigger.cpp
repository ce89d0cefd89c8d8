/*
 * Passes each pointer event of the object to two sets of listeners: first code subscribed to an
 * Event, then Bindings filled from data. HandledEvents tells which kinds are wanted, and each
 * handler hands its matching pair to Fire.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
const auto registration = Register<EventTrigger>("EventTrigger")
                              .Field("onPointerEnter", &EventTrigger::onPointerEnter)
                              .Field("onPointerExit", &EventTrigger::onPointerExit)
                              .Field("onPointerDown", &EventTrigger::onPointerDown)
                              .Field("onPointerUp", &EventTrigger::onPointerUp)
                              .Field("onPointerClick", &EventTrigger::onPointerClick)
                              .Field("onBeginDrag", &EventTrigger::onBeginDrag)
                              .Field("onDrag", &EventTrigger::onDrag)
                              .Field("onEndDrag", &EventTrigger::onEndDrag)
                              .Field("onDrop", &EventTrigger::onDrop);
} // namespace

// Worked out anew on each call, so a listener added or removed at run time counts at the next
// query. One pointerDown subscriber and one onPointerUp binding give kDown | kUp, 4 + 8 = 12.
unsigned EventTrigger::HandledEvents() const {
    unsigned mask = 0;
    auto add = [&](const Event<PointerEventData&>& ev, const std::vector<Binding>& b, unsigned kind) {
        if (!ev.Empty() || !b.empty()) mask |= kind;
    };
    add(pointerEnter, onPointerEnter, kEnter);
    add(pointerExit, onPointerExit, kExit);
    add(pointerDown, onPointerDown, kDown);
    add(pointerUp, onPointerUp, kUp);
    add(pointerClick, onPointerClick, kClick);
    add(beginDrag, onBeginDrag, kBeginDrag);
    add(drag, onDrag, kDrag);
    add(endDrag, onEndDrag, kEndDrag);
    add(drop, onDrop, kDrop);
    return mask;
}

void EventTrigger::Fire(Event<PointerEventData&>& ev, const std::vector<Binding>& bindings,
                        PointerEventData& e) {
    ev.Raise(e);
    // The loop runs on a copy because a binding may change this very list, which would invalidate
    // the loop's iterators.
    auto copy = bindings;
    for (const Binding& b : copy)
        b.Invoke();
}

} // namespace eng
