#pragma once

#include "engine/core/Vector2.h"

namespace eng {

// A rectangle in screen pixels, top-left origin, y down (as SDL draws and reports).
struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;

    constexpr Vector2 center() const { return {x + w / 2, y + h / 2}; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr bool operator==(const UiRect&) const = default;
};

} // namespace eng
