#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/World.h"

// How far along the street the actors may walk. The level's background knows it and is
// one; the actors read it here, below the level.
class StreetSpan : public eng::Component {
public:
    static StreetSpan* share() { return eng::World::Service<StreetSpan>(); }

    eng::Vector2 mapStartPos;
    eng::Vector2 mapEndPos;
};
