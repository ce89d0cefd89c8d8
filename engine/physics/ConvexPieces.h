#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Vector2.h"

namespace eng {

// Cuts a polygon outline into convex pieces a physics body can hold: a convex outline of
// few enough corners stays whole, anything else is cut into triangles by ear clipping.
class ConvexPieces {
public:
    // Pieces wound counter-clockwise, each of at most `maxVertices` corners. A
    // self-crossing outline keeps what could be clipped before the crossing stopped it.
    static std::vector<std::vector<Vector2>> Split(std::vector<Vector2> outline, size_t maxVertices);
    // Positive for a counter-clockwise outline.
    static float SignedArea(const std::vector<Vector2>& outline);
    static bool IsConvex(const std::vector<Vector2>& outline);
};

} // namespace eng
