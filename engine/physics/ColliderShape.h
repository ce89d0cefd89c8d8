#pragma once

#include <vector>

#include "engine/core/Vector2.h"

namespace eng {

// One piece of a collider's outline in its object's local space: a circle, or a
// closed polygon (any winding, convex or not).
struct ColliderShape {
    bool circle = false;
    Vector2 center;
    float radius = 0;
    std::vector<Vector2> points;

    bool operator==(const ColliderShape&) const = default;
};

} // namespace eng
