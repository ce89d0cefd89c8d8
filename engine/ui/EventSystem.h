#pragma once

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class Canvas;
class Graphic;

struct RaycastResult {
    Ref<Graphic> graphic;
    Ref<SceneObject> object;
    int canvasOrder = 0;
    int drawIndex = 0; // place in the draw order; larger is drawn later, on top
};

// Routes pointers to the UI: hits in reverse draw order, then press, release, click,
// enter, exit and drags for each pointer (the mouse and every finger) on its own.
class EventSystem {
public:
    static EventSystem& Get();

    // Movement beyond this many screen pixels from the press starts a drag.
    float dragThreshold = 10;

    // Every graphic under the point that takes hits, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // The same, only the graphics of one canvas.
    std::vector<RaycastResult> Raycast(const Canvas& canvas, Vector2 screenPoint) const;
    bool IsPointerOverUI(Vector2 screenPoint) const;
    // At the primary pointer (the first finger down, else the mouse).
    bool IsPointerOverUI() const;

    void PointerDown(int pointerId, Vector2 screenPoint);
    void PointerMove(int pointerId, Vector2 screenPoint);
    void PointerUp(int pointerId, Vector2 screenPoint);
    // Takes this frame's pointer changes from Input, in the order they came.
    void ProcessInput();
    // Every pointer lets go at once, without clicks (a scene is changing).
    void Reset();

    const PointerEventData* Pointer(int pointerId) const;
    // The nearest object from `hit` upwards with a handler for `kind`.
    static SceneObject* HandlerFor(SceneObject* hit, unsigned kind);
    // Calls every handler of `kind` on the object; false when it has none.
    static bool Execute(SceneObject* target, unsigned kind, PointerEventData& data);

private:
    EventSystem() = default;
    struct PointerState {
        PointerEventData data;
        std::vector<Ref<SceneObject>> hovered; // the hit object and its ancestors
        bool pressed = false;
    };
    void UpdateHover(PointerState& s, SceneObject* hit);
    SceneObject* TopHit(Vector2 p) const;

    std::map<int, PointerState> pointers_;
};

} // namespace eng
