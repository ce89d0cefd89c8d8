#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

// A closed outline of points in its object's space (shifted by the offset). Concave or
// many-sided outlines are split into pieces the physics world can hold.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;

    void CollectShapes(std::vector<ColliderShape>& out) const override;
};

} // namespace eng
