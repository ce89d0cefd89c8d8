#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/World.h"
#include "game/presentation/StreetPicture.h"

// How far along the street the actors may walk. The level's background knows it and is
// one; the actors read it here, below the level. The camera reads the same background as
// a picture.
class StreetSpan : public StreetPicture {
public:
    static StreetSpan* share() { return eng::World::Service<StreetSpan>(); }

    eng::Vector2 mapStartPos;
    eng::Vector2 mapEndPos;
};
