#pragma once

#include "engine/core/Component.h"

// Kept on the hero for its sound setup; it has no behaviour of its own.
class ACTHeroSound : public eng::Component {};
