#pragma once

#include "game/actors/Actor.h"

// The hero's actor: movement and input build on it.
class ACTHero : public Actor {};
