#pragma once

#include <optional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"

// Whether a point lies inside a polygon of collider points placed at an offset: a ray
// from the point toward larger x crosses the edges (the closing edge included) an odd
// number of times. Shared by the polygon-shaped image and button.
class PolygonHitTest {
public:
    static bool Contains(const std::vector<eng::Vector2>& points, eng::Vector2 offset, eng::Vector2 point);

    // The points of the object's own polygon collider, when it has one.
    static std::optional<std::vector<eng::Vector2>> ColliderPoints(eng::SceneObject& object);
};
