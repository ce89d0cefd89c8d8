#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

// A button shaped by a polygon: a click inside it logs, plays the object's editor tween
// forward and shows `bg`. The polygon is its own collider's points (taken when it first
// becomes active) or the points given in data, in screen pixels (y down) with the
// screen centre as origin, placed at the object's pivot in that space.
class UnregularButtonWithCollider : public eng::Component, public eng::PointerHandler {
public:
    std::vector<eng::Vector2> polygonCollider;
    eng::Ref<eng::SceneObject> bg;

    unsigned HandledEvents() const override { return kClick; }
    void OnPointerClick(eng::PointerEventData& e) override;
    void Start() override;

    // The click rule for a pointer at this screen position; true when it was a hit.
    bool ClickAt(eng::Vector2 screenPosition);
};
