/*
 * Turns pointer changes into handler calls on scene objects. ProcessInput passes each change to
 * PointerDown, PointerMove or PointerUp, which find the topmost object by raycast and refresh the
 * hover chain. HandlerFor then picks the object that answers, and Execute calls its handlers. What
 * must last between calls is kept per pointer id: a press chooses the press and drag objects,
 * moves may turn it into a drag, and the release finishes both and clears them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/Input.h"
#include "engine/input/InputObserver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {
// Climbs from the graphic's object towards the root, and one refusing filter on the way is enough
// to hide the graphic. The climb ends after the first object with a Canvas, whose own filters
// still count while those above it do not.
bool FiltersAllow(SceneObject* o, Vector2 p) {
    for (; o; o = o->parent()) {
        for (auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* f = dynamic_cast<const RaycastFilter*>(c.get()); f && !f->IsRaycastLocationValid(p))
                return false;
        }
        if (o->GetComponent<Canvas>()) break;
    }
    return true;
}

const char* HandlerName(unsigned kind) {
    switch (kind) {
    case PointerHandler::kEnter:
        return "OnPointerEnter";
    case PointerHandler::kExit:
        return "OnPointerExit";
    case PointerHandler::kDown:
        return "OnPointerDown";
    case PointerHandler::kUp:
        return "OnPointerUp";
    case PointerHandler::kClick:
        return "OnPointerClick";
    case PointerHandler::kBeginDrag:
        return "OnBeginDrag";
    case PointerHandler::kDrag:
        return "OnDrag";
    case PointerHandler::kEndDrag:
        return "OnEndDrag";
    case PointerHandler::kDrop:
        return "OnDrop";
    default:
        return "pointer handler";
    }
}

// Expects a single kind: a mask of several bits matches no case and calls nothing.
void Deliver(PointerHandler& h, unsigned kind, PointerEventData& data) {
    switch (kind) {
    case PointerHandler::kEnter:
        h.OnPointerEnter(data);
        break;
    case PointerHandler::kExit:
        h.OnPointerExit(data);
        break;
    case PointerHandler::kDown:
        h.OnPointerDown(data);
        break;
    case PointerHandler::kUp:
        h.OnPointerUp(data);
        break;
    case PointerHandler::kClick:
        h.OnPointerClick(data);
        break;
    case PointerHandler::kBeginDrag:
        h.OnBeginDrag(data);
        break;
    case PointerHandler::kDrag:
        h.OnDrag(data);
        break;
    case PointerHandler::kEndDrag:
        h.OnEndDrag(data);
        break;
    case PointerHandler::kDrop:
        h.OnDrop(data);
        break;
    default:
        break;
    }
}

bool Contains(const std::vector<Ref<SceneObject>>& list, SceneObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const Ref<SceneObject>& r) { return r.get() == o; });
}
} // namespace

EventSystem& EventSystem::Get() {
    static EventSystem system;
    return system;
}

std::vector<RaycastResult> EventSystem::Raycast(const Canvas& canvas, Vector2 p) const {
    std::vector<RaycastResult> hits;
    std::vector<Graphic*> graphics = UiSystem::GraphicsInDrawOrder(&canvas);
    // Walks the draw order backwards so that hits come out topmost first, which TopHit relies on
    // when it takes the front one.
    for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i) {
        Graphic* g = graphics[i];
        if (!g->raycastTarget || !g->rectTransform()) continue;
        const UiRect r = g->rectTransform()->ScreenRect();
        // Scaled away to a point (a hidden page or panel): nothing there to hit.
        if (r.w <= 0 || r.h <= 0 || !r.Contains(p)) continue;
        if (!FiltersAllow(&g->gameObject(), p)) continue;
        hits.push_back({g, &g->gameObject(), canvas.sortingOrder, i});
    }
    return hits;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    std::vector<RaycastResult> all;
    std::vector<Canvas*> canvases = UiSystem::Canvases();
    // Canvases later in draw order lie on top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        auto hits = Raycast(**it, p);
        all.insert(all.end(), hits.begin(), hits.end());
    }
    return all;
}

bool EventSystem::IsPointerOverUI(Vector2 p) const {
    return !RaycastAll(p).empty();
}
bool EventSystem::IsPointerOverUI() const {
    return IsPointerOverUI(Input::PointerPosition());
}

SceneObject* EventSystem::TopHit(Vector2 p) const {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().object.get();
}

SceneObject* EventSystem::HandlerFor(SceneObject* hit, unsigned kind) {
    for (SceneObject* o = hit; o; o = o->parent())
        for (auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            // One shared bit is enough, so a mask such as kBeginDrag | kDrag finds an object that
            // handles either.
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->HandledEvents() & kind)) return o;
        }
    return nullptr;
}

bool EventSystem::Execute(SceneObject* target, unsigned kind, PointerEventData& data) {
    if (!target) return false;
    bool any = false;
    // The loop condition tests this reference before it touches target, which a handler may have
    // destroyed in the round before.
    Ref<SceneObject> alive(target);
    // Index loop: a handler may add components; a destroyed object stops the round.
    for (size_t i = 0; alive && i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!h || !(h->HandledEvents() & kind)) continue;
        // Set before the call, so the result says that a handler was found, not how it fared.
        any = true;
        auto name = [c, kind] {
            return c->type() ? c->type()->name + "." + HandlerName(kind) : std::string(HandlerName(kind));
        };
        Guard::Run(name, target, [&] { Deliver(*h, kind, data); });
    }
    return any;
}

void EventSystem::UpdateHover(PointerState& s, SceneObject* hit) {
    // The hit and its ancestors, innermost first; a null hit leaves the list empty, so everything
    // hovered gets an exit. Going from {button, panel, root} to {label, panel, root} sends an exit
    // to button and an enter to label, while panel and root hear nothing.
    std::vector<Ref<SceneObject>> now;
    for (SceneObject* o = hit; o; o = o->parent())
        now.emplace_back(o);
    s.data.pointerCurrentHit = hit;
    // Leaving goes from the innermost out, entering from the outermost in.
    auto old = s.hovered;
    // Stored before any handler runs, and the loops walk local lists, so a handler that triggers
    // another hover update cannot change the list being walked.
    s.hovered = now;
    for (const auto& r : old)
        if (SceneObject* o = r.get(); o && !Contains(now, o)) {
            Execute(o, PointerHandler::kExit, s.data);
        }
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (SceneObject* o = it->get(); o && !Contains(old, o)) Execute(o, PointerHandler::kEnter, s.data);
    s.data.pointerEnter = HandlerFor(hit, PointerHandler::kEnter);
}

void EventSystem::PointerMove(int id, Vector2 p) {
    PointerState& s = pointers_[id];
    s.data.pointerId = id;
    s.data.delta = p - s.data.position;
    s.data.position = p;
    UpdateHover(s, TopHit(p));
    // Without a press, or with nothing draggable under it, a move only updates the hover.
    if (!s.pressed || !s.data.pointerDrag) return;
    // Measured from the press, not from the last move, so slow movement adds up. With a threshold
    // of 10 and a press at (100, 100), (106, 108) is exactly 10 away and starts the drag, while
    // (106, 107) is about 9.2 away and does not.
    if (!s.data.dragging && Vector2::Distance(p, s.data.pressPosition) >= dragThreshold) {
        SceneObject* drag = s.data.pointerDrag.get();
        // The press moves over to the drag when they are different objects.
        if (s.data.pointerPress && s.data.pointerPress != drag) {
            // The pressed object gets its up now and can no longer be clicked, as when a button
            // inside a draggable list is pulled. If one object takes both press and drag, it stays
            // eligible for a click.
            Execute(s.data.pointerPress.get(), PointerHandler::kUp, s.data);
            s.data.eligibleForClick = false;
            s.data.pointerPress.reset();
        }
        s.data.dragging = true;
        Execute(drag, PointerHandler::kBeginDrag, s.data);
    }
    // The first drag call follows in the same move as the begin; the object is checked again
    // because its begin handler may have destroyed it.
    if (s.data.dragging && s.data.pointerDrag)
        Execute(s.data.pointerDrag.get(), PointerHandler::kDrag, s.data);
}

void EventSystem::PointerDown(int id, Vector2 p) {
    // Ends the earlier press at its last known position, so its object still gets an up before the
    // new press starts. For a finger this also erases the state, which is why it is looked up
    // again below.
    if (auto it = pointers_.find(id); it != pointers_.end() && it->second.pressed)
        PointerUp(id, it->second.data.position); // a lost release
    PointerState& s = pointers_[id];
    s.data.pointerId = id;
    s.data.delta = {};
    s.data.position = p;
    s.data.pressPosition = p;
    SceneObject* hit = TopHit(p);
    UpdateHover(s, hit);
    s.pressed = true;
    s.data.dragging = false;
    s.data.eligibleForClick = true;
    s.data.pointerPressHit = hit;
    // The nearest down handler takes the press. If there is none, the nearest click handler is
    // remembered without a call, so that the release can still click it.
    SceneObject* press = HandlerFor(hit, PointerHandler::kDown);
    if (press)
        Execute(press, PointerHandler::kDown, s.data);
    else
        press = HandlerFor(hit, PointerHandler::kClick);
    s.data.pointerPress = press;
    // Only chosen here; no drag call goes out until the pointer passes the threshold.
    s.data.pointerDrag = HandlerFor(hit, PointerHandler::kBeginDrag | PointerHandler::kDrag);
}

void EventSystem::PointerUp(int id, Vector2 p) {
    auto found = pointers_.find(id);
    // A release without a press counts as a plain move.
    if (found == pointers_.end() || !found->second.pressed) {
        PointerMove(id, p);
        return;
    }
    PointerState& s = found->second;
    // Brings hover, current hit and drag up to the release point first, since the hit read next
    // comes from that update.
    if (s.data.position != p) PointerMove(id, p);
    SceneObject* hit = s.data.pointerCurrentHit.get();
    if (SceneObject* press = s.data.pointerPress.get()) {
        Execute(press, PointerHandler::kUp, s.data);
        // The up goes to the pressed object wherever the pointer is, the click only if the hit
        // still leads to that same object. An inner object that handles down but not click
        // therefore keeps an outer click handler from being clicked.
        if (s.data.eligibleForClick && HandlerFor(hit, PointerHandler::kClick) == press)
            Execute(press, PointerHandler::kClick, s.data);
    }
    if (s.data.dragging) {
        // The drop goes to whatever lies under the pointer, before the dragged object hears of the
        // end; with no drop handler there, Execute gets null and does nothing.
        Execute(HandlerFor(hit, PointerHandler::kDrop), PointerHandler::kDrop, s.data);
        Execute(s.data.pointerDrag.get(), PointerHandler::kEndDrag, s.data);
    }
    // Cleared only after the calls above, so the handlers still see the press and drag in their
    // event data.
    s.pressed = false;
    s.data.dragging = false;
    s.data.eligibleForClick = false;
    s.data.pointerPress.reset();
    s.data.pointerDrag.reset();
    // A finger that lifts is no longer over anything; the mouse still is.
    if (id != Input::kMousePointerId) {
        // Sends the exits while the state still exists; erasing comes last because s refers into
        // the map.
        UpdateHover(s, nullptr);
        pointers_.erase(id);
    }
}

void EventSystem::ProcessInput() {
    for (const PointerChange& c : Input::TakePointerChanges()) {
        // Told before the handlers run: they may rebuild the UI under the pointer.
        if (c.kind != PointerChange::Kind::Move)
            if (InputObserver* o = InputObserver::current()) o->OnUiPointer(c, TopHit(c.position));
        switch (c.kind) {
        case PointerChange::Kind::Down:
            PointerDown(c.pointerId, c.position);
            break;
        case PointerChange::Kind::Move:
            PointerMove(c.pointerId, c.position);
            break;
        case PointerChange::Kind::Up:
            PointerUp(c.pointerId, c.position);
            break;
        }
    }
}

void EventSystem::Reset() {
    // Sends no up, exit or end-drag calls. A later release of a pointer that was down finds no
    // press and acts as a move.
    pointers_.clear();
}

const PointerEventData* EventSystem::Pointer(int id) const {
    auto it = pointers_.find(id);
    // Points into the stored state, so it holds only until that finger lifts or Reset runs.
    return it == pointers_.end() ? nullptr : &it->second.data;
}

} // namespace eng
