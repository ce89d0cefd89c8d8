#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Canvas;

// Layout of a UI object inside its parent's rectangle, in canvas units (pixels of the
// 1280x720 reference, y up, as layouts are authored). Anchors and pivot are fractions
// of the parent from its bottom left. The anchored position is the object's local
// position (x y), so that local-move tweens and the "position" attribute move UI too.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // The rectangle's own size in canvas units (anchors spread plus sizeDelta).
    Vector2 Size() const;
    // Resizes along both axes, keeping the anchors.
    void SetSize(Vector2 size);

    // Where it is on screen, after the canvas scale and the scales of its UI ancestors.
    UiRect ScreenRect() const;
    // Screen pixels per canvas unit at this object (canvas scale times ancestor scales).
    float ScreenScale() const;
    // Moves the object so that its pivot lands on this screen point.
    void SetScreenPosition(Vector2 screenPoint);
    Vector2 ScreenPivot() const;

    // The canvas above (or on) this object, or null.
    Canvas* canvas() const;

private:
    struct Layout {
        UiRect rect; // unscaled by the own scale
        float scaleX, scaleY;
    };
    Layout ParentLayout() const;
    Layout ComputeLayout() const;
};

} // namespace eng
