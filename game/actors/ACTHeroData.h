#pragma once

#include "engine/core/Component.h"

// The hero's vitals: health, mana and their bars build on it.
class ACTHeroData : public eng::Component {};
