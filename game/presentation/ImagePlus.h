#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/Image.h"

// An image that takes pointer hits only inside a polygon: the collider of its own
// object (read when created), or the points given in data. Points are screen pixels
// (y down) around the image's pivot on screen, with no rotation or scale.
class ImagePlus : public eng::Image {
public:
    std::vector<eng::Vector2> collider;

    void Awake() override;
    bool IsRaycastLocationValid(eng::Vector2 screenPoint) const override;
};
