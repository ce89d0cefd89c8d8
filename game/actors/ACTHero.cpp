#include "game/actors/ACTHero.h"

#include "engine/core/TypeRegistry.h"

namespace {
const auto registration = eng::Register<ACTHero>("ACTHero").Base<Actor>();
}
