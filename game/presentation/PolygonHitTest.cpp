#include "game/presentation/PolygonHitTest.h"

#include "engine/physics/PolygonCollider2D.h"

bool PolygonHitTest::Contains(const std::vector<eng::Vector2>& points, eng::Vector2 offset, eng::Vector2 p) {
    bool inside = false;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        eng::Vector2 a = points[i] + offset, b = points[(i + 1) % n] + offset;
        // Half-open in y, so a vertex on the ray counts once and the bottom edge is in.
        bool spans = (a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y);
        if (spans && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

std::optional<std::vector<eng::Vector2>> PolygonHitTest::ColliderPoints(eng::SceneObject& object) {
    auto* collider = object.GetComponent<eng::PolygonCollider2D>();
    if (!collider) return std::nullopt;
    return collider->points;
}
