/*
 * Fades the on-screen controls according to the input device last used. Start records the graphics
 * with their own alpha; Update then sets shown_ from device changes and mouse presses and moves
 * alpha_ towards it. Apply writes the result to the graphics.
 */
#include "game/flow/TouchControls.h"

#include <algorithm>

#include "engine/core/EventLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

namespace {
const auto registration = eng::Register<TouchControls>("TouchControls")
                              .Field("controls", &TouchControls::controls)
                              .Field("fadeTime", &TouchControls::fadeTime);
} // namespace

void TouchControls::Start() {
    for (const auto& root : controls) {
        if (!root) continue;
        // Inactive children are included, so a graphic enabled later fades too. The list is taken
        // once; graphics added afterwards are not in it.
        for (eng::Graphic* g : root->GetComponentsInChildren<eng::Graphic>(true))
            graphics_.push_back({eng::Ref<eng::Graphic>(g), g->color.a});
    }
    // Counts earlier device changes as seen, so Update reacts only to new ones.
    seenChanges_ = eng::Input::DeviceChanges();
    // A run that starts on the keyboard (a desktop script) starts without them.
    const eng::InputDevice device = eng::Input::LastDevice();
    if (device == eng::InputDevice::Keyboard || device == eng::InputDevice::Controller) {
        // Set directly instead of through Show: there is no fade and no log entry.
        shown_ = false;
        alpha_ = 0;
        Apply();
    }
}

void TouchControls::Update() {
    using eng::Input;
    using eng::InputDevice;
    const InputDevice device = Input::LastDevice();
    if (seenChanges_ != Input::DeviceChanges()) {
        seenChanges_ = Input::DeviceChanges();
        if (device == InputDevice::Keyboard || device == InputDevice::Controller) Show(false);
        if (device == InputDevice::Touch) Show(true);
    }
    // Touches bring them back whatever they land on; the mouse only on the controls.
    if (!shown_ && device == InputDevice::Mouse && Input::PointerDown() &&
        MousePressOnControls(Input::PointerPosition()))
        Show(true);

    const float target = shown_ ? 1.0f : 0.0f;
    if (alpha_ == target) return;
    // With fadeTime 0.3 and a frame of 0.03 s the step is 0.1, a full fade in about ten frames. A
    // fadeTime of 0 jumps at once. Clamping to the target lets the equality test above end the
    // fade.
    const float step = fadeTime > 0 ? eng::Time::unscaledDeltaTime() / fadeTime : 1.0f;
    alpha_ = alpha_ < target ? std::min(target, alpha_ + step) : std::max(target, alpha_ - step);
    Apply();
}

void TouchControls::Show(bool on) {
    if (shown_ == on) return;
    shown_ = on;
    eng::EventLog::Record("touch_controls", {{"shown", on}});
}

bool TouchControls::MousePressOnControls(eng::Vector2 at) const {
    for (const auto& root : controls) {
        if (!root || !root->activeInHierarchy()) continue;
        if (auto* stick = root->GetComponent<eng::Joystick>()) {
            // The stick decides by its own hit test; its rectangle is not tried.
            if (stick->IsRaycastLocationValid(at)) return true;
            continue;
        }
        if (auto* rect = root->GetComponent<eng::RectTransform>(); rect && rect->ScreenRect().Contains(at))
            return true;
    }
    return false;
}

void TouchControls::Apply() {
    // Scales the stored alpha, not the current one, which would shrink further every frame: 0.5 at
    // alpha_ 0.4 gives 0.2.
    for (Faded& f : graphics_)
        if (f.graphic) f.graphic->color.a = f.alpha * alpha_;
}
