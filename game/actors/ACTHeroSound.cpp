/*
 * Registers the hero's sound component by name during static initialisation.
 */
#include "game/actors/ACTHeroSound.h"

#include "engine/core/TypeRegistry.h"

namespace {
const auto registration = eng::Register<ACTHeroSound>("ACTHeroSound");
}
