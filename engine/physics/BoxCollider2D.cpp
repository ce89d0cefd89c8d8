#include "engine/physics/BoxCollider2D.h"

#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
const auto reg =
    Register<BoxCollider2D>("BoxCollider2D").Base<Collider2D>().Field("size", &BoxCollider2D::size);
} // namespace

void BoxCollider2D::CollectShapes(std::vector<ColliderShape>& out) const {
    Vector2 h = size * 0.5f;
    ColliderShape s;
    s.points = {offset + Vector2{-h.x, -h.y}, offset + Vector2{h.x, -h.y}, offset + Vector2{h.x, h.y},
                offset + Vector2{-h.x, h.y}};
    out.push_back(std::move(s));
}

} // namespace eng
