#pragma once

#include "engine/core/Vector2.h"

namespace eng {

class Collider2D;

// The closest collider a ray met; reads false when it met none.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0; // of the ray's length

    explicit operator bool() const { return collider != nullptr; }
};

} // namespace eng
