#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"

namespace eng {

// What a pointer handler is told: where the pointer is, where it went down, and the
// objects taking part (the pressed one, the dragged one, the one under the pointer).
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<SceneObject> pointerEnter;      // the handler object under the pointer
    Ref<SceneObject> pointerPress;      // the object that took the press
    Ref<SceneObject> pointerDrag;       // the object being dragged
    Ref<SceneObject> pointerCurrentHit; // the topmost object hit now (not only handlers)
    Ref<SceneObject> pointerPressHit;   // the topmost object hit at the press
};

} // namespace eng
