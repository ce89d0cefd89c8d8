#pragma once

#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Easing curves over 0..1. Every curve starts exactly at 0 and ends exactly at 1, so a
// tween lands on its target whatever the curve does in between.
class Easing {
public:
    // Tweens that do not choose an ease use this one.
    static constexpr Ease kDefault = Ease::OutQuad;

    static float Evaluate(Ease ease, float t);
    // "OutQuad", "outQuad" or the enumerator's number; false when unknown.
    static bool Parse(std::string_view text, Ease& out);
    static std::string_view Name(Ease ease);
};

} // namespace eng
