#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

// A circle around the offset; its radius grows with the larger of the object's scales.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    void CollectShapes(std::vector<ColliderShape>& out) const override;
};

} // namespace eng
