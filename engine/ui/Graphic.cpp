#include "engine/ui/Graphic.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"

namespace eng {
namespace {
const auto registration = Register<Graphic>("Graphic")
                              .Field("color", &Graphic::color)
                              .Field("raycastTarget", &Graphic::raycastTarget);

// Colour and fade tween components tint UI graphics as they tint sprites.
const bool colorFinder = [] {
    TweenAnimation::AddColorFinder([](SceneObject& o) {
        auto* g = o.GetComponent<Graphic>();
        return g ? ColorTarget::Field(g, &Graphic::color) : ColorTarget{};
    });
    return true;
}();
} // namespace

void Graphic::Awake() {
    // A UI object made in code may lack its rectangle; it gets the default one.
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    if (!rect_) rect_ = GetComponent<RectTransform>();
    return rect_.get();
}

} // namespace eng
