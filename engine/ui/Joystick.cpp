/*
 * Turns one finger, a scripted value or the controller stick into a pair of axes, and moves the
 * ring and thumb to match. A press claims the pointer, drags go through MoveThumb, and Release
 * ends the touch on lift, disable or a mode change. EnsureSetUp has to record the ring's starting
 * anchor before anything moves the ring, so the operations and the press call it first. The static
 * or dynamic choice is shared by all joysticks through modeSetting.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace eng {
namespace {
const auto registration = Register<Joystick>("Joystick")
                              .Field("background", &Joystick::background)
                              .Field("thumb", &Joystick::thumb)
                              .Field("dynamic", &Joystick::dynamic)
                              .Field("enableInput", &Joystick::enableInput)
                              .Field("handleRange", &Joystick::handleRange)
                              .Field("deadZone", &Joystick::deadZone)
                              .Field("dynamicAreaWidth", &Joystick::dynamicAreaWidth)
                              .Op("SetDynamic", &Joystick::SetDynamic)
                              .Op("SetEnable", &Joystick::SetEnable);
// Stands in while no setting is bound, so modeSetting is never null.
bool ownModeSetting = false;
bool* modeSetting = &ownModeSetting;
} // namespace

// Only the address is kept: the bound bool must outlive its use here, or be unbound by passing
// null.
void Joystick::BindModeSetting(bool* setting) {
    modeSetting = setting ? setting : &ownModeSetting;
}
bool Joystick::ModeSetting() {
    return *modeSetting;
}

void Joystick::Awake() {
    EnsureSetUp();
}

void Joystick::EnsureSetUp() {
    // Made in code, the pictures may be given only after Awake.
    if (startRecorded_) return;
    RectTransform* ring = background ? background->rectTransform() : nullptr;
    // Nothing is recorded yet, so a later call tries again.
    if (!ring) return;
    startAnchor_ = ring->anchoredPosition();
    startRecorded_ = true;
    if (dynamic) ShowRing(false);
}

void Joystick::OnDisable() {
    // Without this the finger would stay claimed, and OnPointerDown would refuse every new press.
    if (IsTouched()) Release();
}

float Joystick::Radius() const {
    RectTransform* ring = background ? background->rectTransform() : nullptr;
    if (!ring) return 0;
    UiRect r = ring->ScreenRect();
    // In screen pixels: a 200 x 160 ring with handleRange 0.5 gives 40.
    return std::min(r.w, r.h) / 2 * handleRange;
}

// A finger wins even while it rests in the dead zone and reads as zero. enableInput holds back
// only the controller here, not scripted axes.
Vector2 Joystick::Axes() const {
    if (IsTouched()) return touchAxes_;
    if (scripted_ != Vector2{}) return scripted_;
    return enableInput ? Input::ControllerStick() : Vector2{};
}

void Joystick::ShowRing(bool show) {
    if (background) background->gameObject().SetActive(show);
}

void Joystick::ResetPlacement() {
    // Until the start is recorded, startAnchor_ means nothing and the ring is left where it is.
    if (RectTransform* ring = background ? background->rectTransform() : nullptr; ring && startRecorded_)
        ring->SetAnchoredPosition(startAnchor_);
    if (RectTransform* knob = thumb ? thumb->rectTransform() : nullptr) knob->SetAnchoredPosition({});
}

void Joystick::SetDynamic(bool value) {
    EnsureSetUp();
    // Release looks at `dynamic` to decide whether to hide the ring, so it must run before the
    // mode changes.
    if (IsTouched()) Release();
    ResetPlacement();
    *modeSetting = value;
    dynamic = value;
    if (enableInput) ShowRing(!value);
}

void Joystick::SetEnable(bool value) {
    EnsureSetUp();
    if (!value && IsTouched()) Release();
    enableInput = value;
    // The shared setting decides the mode here and overwrites this stick's own `dynamic`.
    if (*modeSetting) {
        ShowRing(false);
        dynamic = true;
    } else {
        ShowRing(value);
        dynamic = false;
        ResetPlacement();
    }
}

void Joystick::SetScriptedAxes(Vector2 axes) {
    EnsureSetUp();
    axes = {std::clamp(axes.x, -1.0f, 1.0f), std::clamp(axes.y, -1.0f, 1.0f)};
    bool wasMoving = scripted_ != Vector2{};
    bool moving = axes != Vector2{};
    scripted_ = axes;
    if (RectTransform* knob = thumb ? thumb->rectTransform() : nullptr) {
        float scale = knob->ScreenScale();
        // Radius is in screen pixels and anchored positions are in canvas units: 80 pixels at
        // scale 2 make 40, so axes (0.5, -1) put the thumb at (20, -40). Both have y up, so no
        // sign changes.
        float r = scale > 0 ? Radius() / scale : 0;
        knob->SetAnchoredPosition({axes.x * r, axes.y * r});
    }
    // Only a change between zero and non-zero raises an event; going from (0.5, 0) to (1, 0)
    // raises none.
    if (moving && !wasMoving) onMoveStart.Raise();
    if (!moving && wasMoving) onMoveEnd.Raise();
}

bool Joystick::IsRaycastLocationValid(Vector2 p) const {
    if (!enableInput) return false;
    // The ring is hidden before a touch, so only the screen's width counts: with 1920 pixels and
    // 0.5, x up to 960 is taken.
    if (dynamic) return p.x <= Canvas::ScreenSize().x * dynamicAreaWidth;
    RectTransform* ring = background ? background->rectTransform() : nullptr;
    return ring && background->gameObject().activeInHierarchy() && ring->ScreenRect().Contains(p);
}

void Joystick::MoveThumb(Vector2 p) {
    RectTransform* ring = background ? background->rectTransform() : nullptr;
    if (!ring) return;
    Vector2 centre = ring->ScreenRect().center();
    float radius = Radius();
    Vector2 offset = p - centre;
    float m = offset.Magnitude();
    if (radius <= 0) return;
    // Beyond the rim the offset keeps its direction: (30, 40) is 50 long and with radius 25
    // becomes (15, 20), giving axes (0.6, -0.8).
    if (m > radius) offset = offset * (radius / m);
    if (RectTransform* knob = thumb ? thumb->rectTransform() : nullptr)
        knob->SetScreenPosition(centre + offset + (knob->ScreenPivot() - knob->ScreenRect().center()));
    Vector2 axes{offset.x / radius, -offset.y / radius}; // the screen's y grows downwards
    // The dead zone affects only the axes; the thumb has already followed the finger.
    touchAxes_ = axes.Magnitude() < deadZone ? Vector2{} : axes;
}

void Joystick::OnPointerDown(PointerEventData& e) {
    EnsureSetUp();
    if (!enableInput || IsTouched()) return;
    // Claimed before onMoveStart, so listeners that read Axes get the touch. Other fingers are
    // ignored until this one is released.
    pointerId_ = e.pointerId;
    if (dynamic) {
        ShowRing(true);
        // SetScreenPosition places the pivot; adding its distance from the centre brings the
        // ring's centre under the finger. MoveThumb measures from that centre, so it must come
        // after.
        if (RectTransform* ring = background ? background->rectTransform() : nullptr)
            ring->SetScreenPosition(e.position + (ring->ScreenPivot() - ring->ScreenRect().center()));
    }
    MoveThumb(e.position);
    onMoveStart.Raise();
}

void Joystick::OnDrag(PointerEventData& e) {
    // An empty pointerId_ equals no id, so drags without a claimed press do nothing.
    if (pointerId_ == e.pointerId) MoveThumb(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    if (pointerId_ == e.pointerId) Release();
}

void Joystick::Release() {
    // Cleared before onMoveEnd is raised, so listeners already see the stick as untouched.
    pointerId_.reset();
    touchAxes_ = {};
    if (dynamic) {
        ResetPlacement();
        ShowRing(false);
    } else if (RectTransform* knob = thumb ? thumb->rectTransform() : nullptr) {
        knob->SetAnchoredPosition({});
    }
    onMoveEnd.Raise();
}

} // namespace eng
