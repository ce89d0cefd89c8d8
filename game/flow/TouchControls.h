#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace eng {
class Graphic;
class SceneObject;
} // namespace eng

// The on-screen stick and battle buttons give way on a desktop: once a key or a
// controller is used they fade out, so the street behind them shows; the next touch, or
// a mouse press on one of them, brings them back. Faded, they still take presses.
class TouchControls : public eng::Component {
public:
    // The stick and the buttons; each fades with everything drawn under it.
    std::vector<eng::Ref<eng::SceneObject>> controls;
    float fadeTime = 0.3f;

    void Start() override;
    void Update() override;

    bool Shown() const { return shown_; }
    float Alpha() const { return alpha_; }

private:
    struct Faded {
        eng::Ref<eng::Graphic> graphic;
        float alpha = 1; // its own alpha at full view
    };
    void Show(bool on);
    bool MousePressOnControls(eng::Vector2 at) const;
    void Apply();

    std::vector<Faded> graphics_;
    bool shown_ = true;
    float alpha_ = 1;
    int seenChanges_ = 0;
};
