/*
 * Ties a collider to the physics world: enabling registers it, disabling removes it, and point
 * tests are passed on to Physics2D.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics2D.h"

namespace eng {

bool Collider2D::ShapesMatch(const std::vector<ColliderShape>& shapes) const {
    std::vector<ColliderShape> mine;
    // Collects afresh and compares in order, so the same shapes listed in another order do not
    // match.
    CollectShapes(mine);
    return mine == shapes;
}
namespace {
const auto reg = Register<Collider2D>("Collider2D")
                     .Field("offset", &Collider2D::offset)
                     .Field("isTrigger", &Collider2D::isTrigger);
} // namespace

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    return Physics2D::OverlapPoint(*this, worldPoint);
}

void Collider2D::OnEnable() {
    Physics2D::Register(*this);
}
void Collider2D::OnDisable() {
    Physics2D::Unregister(*this);
}

} // namespace eng
