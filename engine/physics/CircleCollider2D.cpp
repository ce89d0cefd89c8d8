/*
 * Describes a circle collider as one shape with a centre and radius in its object's space,
 * applying no scale here, and registers its type and radius field.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
const auto reg = Register<CircleCollider2D>("CircleCollider2D")
                     .Base<Collider2D>()
                     .Field("radius", &CircleCollider2D::radius);
} // namespace

void CircleCollider2D::CollectShapes(std::vector<ColliderShape>& out) const {
    ColliderShape s;
    s.circle = true;
    s.center = offset;
    s.radius = radius;
    out.push_back(std::move(s));
}

} // namespace eng
