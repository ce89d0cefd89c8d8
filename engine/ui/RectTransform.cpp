/*
 * Works out where a UI object lies on the screen from its anchors, pivot, size and offset. Sizes
 * and positions are stored in canvas units with y up, while layouts are in screen pixels with y
 * down. ComputeLayout asks ParentLayout, which asks the parent's ComputeLayout, and so on up to a
 * canvas or the bare screen. Nothing is cached, so a changed field counts at the next query, and
 * each query walks up the parents again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace eng {
namespace {
const auto registration = Register<RectTransform>("RectTransform")
                              .Field("anchorMin", &RectTransform::anchorMin)
                              .Field("anchorMax", &RectTransform::anchorMax)
                              .Field("pivot", &RectTransform::pivot)
                              .Field("sizeDelta", &RectTransform::sizeDelta);
} // namespace

Vector2 RectTransform::anchoredPosition() const {
    const Vector3& p = transform().localPosition;
    return {p.x, p.y};
}

// The offset lives in the transform's local position; z is left as it was.
void RectTransform::SetAnchoredPosition(Vector2 p) {
    transform().localPosition.x = p.x;
    transform().localPosition.y = p.y;
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

// The area the anchors refer to, with the pixels per canvas unit inside it. A parent without a
// rectangle passes on its canvas's whole area; with no canvas at all the screen serves, one pixel
// per unit.
RectTransform::Layout RectTransform::ParentLayout() const {
    SceneObject* parent = gameObject().parent();
    if (parent) {
        if (auto* prt = parent->GetComponent<RectTransform>()) {
            Layout l = prt->ComputeLayout();
            Vector3 s = parent->transform().localScale;
            // The parent's own scale applies about its pivot to everything inside it.
            float px = l.rect.x + prt->pivot.x * l.rect.w, py = l.rect.y + (1 - prt->pivot.y) * l.rect.h;
            // ComputeLayout leaves out an object's own scale, so the parent's is applied here. A
            // parent at x 100, 200 wide, pivot 0.5 and scale 0.5 keeps its pivot at 200 and
            // becomes x 150, 100 wide.
            l.rect = {px - (px - l.rect.x) * s.x, py - (py - l.rect.y) * s.y, l.rect.w * s.x, l.rect.h * s.y};
            l.scaleX *= s.x;
            l.scaleY *= s.y;
            return l;
        }
        if (auto* c = parent->GetComponentInParent<Canvas>()) {
            float f = c->scaleFactor();
            return {c->ScreenRect(), f, f};
        }
    }
    if (auto* c = gameObject().GetComponent<Canvas>()) {
        float f = c->scaleFactor();
        return {c->ScreenRect(), f, f};
    }
    Vector2 screen = Canvas::ScreenSize();
    return {{0, 0, screen.x, screen.y}, 1, 1};
}

RectTransform::Layout RectTransform::ComputeLayout() const {
    // A canvas fills the screen whatever its rectangle says.
    if (auto* c = gameObject().GetComponent<Canvas>()) {
        float f = c->scaleFactor();
        return {c->ScreenRect(), f, f};
    }
    Layout p = ParentLayout();
    Vector2 pos = anchoredPosition();
    // Anchors measure from the parent's bottom left; the screen's y grows downwards.
    float ax0 = p.rect.x + anchorMin.x * p.rect.w, ax1 = p.rect.x + anchorMax.x * p.rect.w;
    float ay0 = p.rect.y + (1 - anchorMin.y) * p.rect.h, ay1 = p.rect.y + (1 - anchorMax.y) * p.rect.h;
    // sizeDelta adds to the span between the anchors. Equal anchors make it the whole size; with
    // anchors 0 and 1 in 800 pixels at scale 2, a sizeDelta of -20 leaves 760.
    float w = (ax1 - ax0) + sizeDelta.x * p.scaleX;
    float h = (ay0 - ay1) + sizeDelta.y * p.scaleY;
    float pivotX = ax0 + (ax1 - ax0) * pivot.x + pos.x * p.scaleX;
    // The maximum anchor lies higher on the screen, so ay1 is at most ay0 for ordered anchors, and
    // a positive offset is subtracted to move up.
    float pivotY = ay0 + (ay1 - ay0) * pivot.y - pos.y * p.scaleY;
    // From the pivot back to the top-left corner: pivot x 420, width 200 and pivot 0.5 give x 320.
    return {{pivotX - pivot.x * w, pivotY - (1 - pivot.y) * h, w, h}, p.scaleX, p.scaleY};
}

// Unlike ComputeLayout, this includes the object's own scale, applied about its pivot. A canvas
// skips that step.
UiRect RectTransform::ScreenRect() const {
    Layout l = ComputeLayout();
    if (gameObject().GetComponent<Canvas>()) return l.rect;
    Vector3 s = transform().localScale;
    if (s.x == 1 && s.y == 1) return l.rect;
    float px = l.rect.x + pivot.x * l.rect.w, py = l.rect.y + (1 - pivot.y) * l.rect.h;
    return {px - (px - l.rect.x) * s.x, py - (py - l.rect.y) * s.y, l.rect.w * s.x, l.rect.h * s.y};
}

float RectTransform::ScreenScale() const {
    Layout l = ComputeLayout();
    // Taken from the vertical scale alone.
    return l.scaleY * transform().localScale.y;
}

Vector2 RectTransform::Size() const {
    // Worked out in canvas units down the parents, not from the screen rectangle: under an
    // ancestor scaled to nothing that rectangle is empty and would give 0 / 0.
    if (gameObject().GetComponent<Canvas>()) {
        Layout l = ComputeLayout();
        return {l.rect.w / l.scaleX, l.rect.h / l.scaleY};
    }
    Vector2 parent;
    SceneObject* up = gameObject().parent();
    if (auto* prt = up ? up->GetComponent<RectTransform>() : nullptr) {
        parent = prt->Size();
    } else {
        Layout p = ParentLayout();
        parent = {p.rect.w / p.scaleX, p.rect.h / p.scaleY};
    }
    return {(anchorMax.x - anchorMin.x) * parent.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parent.y + sizeDelta.y};
}

void RectTransform::SetSize(Vector2 size) {
    Vector2 now = Size();
    // Changing sizeDelta by the difference keeps the anchors' share: stretched over 400 with -20
    // the size is 380, and asking for 300 makes it -100.
    sizeDelta += size - now;
}

// The object's own scale can be left out, because scaling about the pivot does not move the pivot.
Vector2 RectTransform::ScreenPivot() const {
    UiRect r = ComputeLayout().rect;
    return {r.x + pivot.x * r.w, r.y + (1 - pivot.y) * r.h};
}

void RectTransform::SetScreenPosition(Vector2 screenPoint) {
    Layout p = ParentLayout();
    Vector2 now = ScreenPivot();
    // Moves by the distance still to go, turned into the parent's units: at scale 2, going from
    // (420, 260) to (440, 300) adds 10 to x and takes 20 from y.
    Vector2 pos = anchoredPosition();
    SetAnchoredPosition(
        {pos.x + (screenPoint.x - now.x) / p.scaleX, pos.y - (screenPoint.y - now.y) / p.scaleY});
}

} // namespace eng
