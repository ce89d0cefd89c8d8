#pragma once

#include "engine/core/Vector2.h"

namespace eng {

// A component that narrows where its object (and everything under it) takes pointer
// hits. Every filter on the hit object and its ancestors must agree.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

} // namespace eng
