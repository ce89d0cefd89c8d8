#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/World.h"

// The level's background as the camera sees it: how far along x its picture reaches.
class StreetPicture : public eng::Component {
public:
    static StreetPicture* share() { return eng::World::Service<StreetPicture>(); }

    // (left, right) edges of the whole picture.
    virtual eng::Vector2 PictureSpan() const = 0;
};
