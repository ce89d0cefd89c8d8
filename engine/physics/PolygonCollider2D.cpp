/*
 * Hands the outline to the collider code as a single ColliderShape, every point already shifted by
 * the offset, and registers the points field for loading by name.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
const auto reg = Register<PolygonCollider2D>("PolygonCollider2D")
                     .Base<Collider2D>()
                     .Field("points", &PolygonCollider2D::points);
} // namespace

void PolygonCollider2D::CollectShapes(std::vector<ColliderShape>& out) const {
    ColliderShape s;
    s.points.reserve(points.size());
    for (Vector2 p : points)
        s.points.push_back(p + offset);
    out.push_back(std::move(s));
}

} // namespace eng
