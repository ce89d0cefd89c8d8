/*
 * Keeps a tip's wording in step with the input device. Update compares the engine's device-change
 * count with the one last shown and calls Refresh only when they differ; Refresh writes the string
 * Wording picks and, if asked, toggles the arrow children. Awake has to save the authored text
 * first, since Refresh overwrites the label it came from.
 */
#include "game/level/CourseTip.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace {
const auto registration = eng::Register<CourseTip>("CourseTip")
                              .Field("text", &CourseTip::text)
                              .Field("mouseText", &CourseTip::mouseText)
                              .Field("keyText", &CourseTip::keyText)
                              .Field("padText", &CourseTip::padText)
                              .Field("pointerArrows", &CourseTip::pointerArrows);

} // namespace

void CourseTip::Awake() {
    if (!text)
        if (eng::Transform* t = transform().Find("Text")) text = t->gameObject().GetComponent<eng::Text>();
    if (text) touchText_ = text->text;
}

void CourseTip::OnEnable() {
    Refresh();
}

void CourseTip::Update() {
    if (shownFor_ != eng::Input::DeviceChanges()) Refresh();
}

const std::string& CourseTip::Wording() const {
    using eng::InputDevice;
    const InputDevice device = eng::Input::LastDevice();
    // Empty wordings fall back from controller to key to mouse to touch. With only mouseText set,
    // a controller shows mouseText; with only padText set, a key shows the touch wording.
    const std::string& mouse = mouseText.empty() ? touchText_ : mouseText;
    const std::string& key = keyText.empty() ? mouse : keyText;
    switch (device) {
    case InputDevice::Touch:
        return touchText_;
    case InputDevice::Mouse:
        return mouse;
    case InputDevice::Keyboard:
        return key;
    case InputDevice::Controller:
        return padText.empty() ? key : padText;
    }
    return touchText_;
}

void CourseTip::Refresh() {
    shownFor_ = eng::Input::DeviceChanges();
    if (text) text->SetText(Wording());
    if (!pointerArrows) return;
    const eng::InputDevice device = eng::Input::LastDevice();
    const bool pointing = device == eng::InputDevice::Touch || device == eng::InputDevice::Mouse;
    // rfind from position 0 is a prefix test, so "Arrow2" is switched and "BigArrow" is not.
    for (eng::SceneObject* child : gameObject().children())
        if (child->name.rfind("Arrow", 0) == 0) child->SetActive(pointing);
}
