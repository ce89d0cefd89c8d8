#pragma once

#include <array>

#include "engine/physics/Collider2D.h"

namespace eng {

// An axis-aligned box in its object's space, centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

    void CollectShapes(std::vector<ColliderShape>& out) const override;
    // Checked every step: compared where they stand, without building the outline.
    bool ShapesMatch(const std::vector<ColliderShape>& shapes) const override;

private:
    std::array<Vector2, 4> Corners() const;
};

} // namespace eng
