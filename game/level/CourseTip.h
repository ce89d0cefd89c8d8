#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

// One tutorial tip box worded for the device the player used last: "Tap the fist" after a
// touch, "Click" with the mouse, "Press J" after a key, the button's name after a
// controller. The box's arrows point at on-screen controls; with `pointerArrows` they show
// only while the player uses those controls (a key names no place on the screen).
class CourseTip : public eng::Component {
public:
    // The box's text; its authored text is the touch wording.
    eng::Ref<eng::Text> text;
    std::string mouseText; // empty: the touch wording
    std::string keyText;   // empty: the mouse wording
    std::string padText;   // empty: the key wording
    bool pointerArrows = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    const std::string& Wording() const;

private:
    void Refresh();
    std::string touchText_;
    int shownFor_ = -1; // the device count the wording was last set for
};
