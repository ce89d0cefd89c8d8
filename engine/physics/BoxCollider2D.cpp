/*
 * Describes a box collider as four corner points in its object's space. CollectShapes and
 * ShapesMatch both take them from Corners, so the outline built and the one compared agree.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
const auto reg =
    Register<BoxCollider2D>("BoxCollider2D").Base<Collider2D>().Field("size", &BoxCollider2D::size);
} // namespace

std::array<Vector2, 4> BoxCollider2D::Corners() const {
    // With size (2, 1) and no offset, the corners run from (-1, -0.5) through (1, -0.5) and (1,
    // 0.5) to (-1, 0.5).
    Vector2 h = size * 0.5f;
    return {offset + Vector2{-h.x, -h.y}, offset + Vector2{h.x, -h.y}, offset + Vector2{h.x, h.y},
            offset + Vector2{-h.x, h.y}};
}

void BoxCollider2D::CollectShapes(std::vector<ColliderShape>& out) const {
    const auto corners = Corners();
    ColliderShape s;
    s.points.assign(corners.begin(), corners.end());
    out.push_back(std::move(s));
}

bool BoxCollider2D::ShapesMatch(const std::vector<ColliderShape>& shapes) const {
    if (shapes.size() != 1) return false;
    const ColliderShape& s = shapes[0];
    const auto corners = Corners();
    return !s.circle && s.center == Vector2{} && s.radius == 0 &&
           std::equal(corners.begin(), corners.end(), s.points.begin(), s.points.end());
}

} // namespace eng
