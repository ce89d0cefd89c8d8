#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RaycastFilter.h"

namespace eng {

// The on-screen stick. Its own object is the touch area (a rectangle over the left of
// the screen, usually with a clear image); `background` is the ring and `thumb` the knob
// inside it. Static: it stays at its anchor and takes touches on the ring. Dynamic: the
// ring is hidden until a finger lands in the left part of the screen, shows up there,
// and goes back when the finger lifts. The axes are the thumb's offset from the ring's
// centre over the ring's radius, -1..1, y up; without a finger a scripted value or the
// first game controller's left stick stands in.
class Joystick : public Component, public PointerHandler, public RaycastFilter {
public:
    Ref<Image> background;
    Ref<Image> thumb;
    bool dynamic = false;
    bool enableInput = true;
    float handleRange = 1;         // thumb travel, in ring radii
    float deadZone = 0;            // offsets below this (in radii) read as 0
    float dynamicAreaWidth = 0.5f; // the left part of the screen a dynamic stick takes

    Event<> onMoveStart;
    Event<> onMoveEnd;

    float Horizontal() const { return Axes().x; }
    float Vertical() const { return Axes().y; }
    Vector2 Axes() const;
    bool IsTouched() const { return pointerId_.has_value(); }

    // Back to the starting anchor offset; the mode is stored in the shared setting.
    void SetDynamic(bool value);
    // Whether it takes input; a dynamic stick hides its ring, a static one shows it
    // exactly when enabled, at its starting anchor offset.
    void SetEnable(bool value);
    // Axes given by --script until the next ones; crossing zero raises move start/end.
    void SetScriptedAxes(Vector2 axes);

    // Where the mode choice lives (the game's settings); both operations keep it current.
    static void BindModeSetting(bool* setting);
    static bool ModeSetting();

    unsigned HandledEvents() const override { return kDown | kUp | kBeginDrag | kDrag | kEndDrag; }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

    void Awake() override;
    void Start() override { EnsureSetUp(); }
    void OnDisable() override;

private:
    void EnsureSetUp();
    void MoveThumb(Vector2 screenPoint);
    void Release();
    void ResetPlacement();
    void ShowRing(bool show);
    float Radius() const;

    std::optional<int> pointerId_;
    Vector2 touchAxes_;
    Vector2 scripted_;
    Vector2 startAnchor_;
    bool startRecorded_ = false;
};

} // namespace eng
