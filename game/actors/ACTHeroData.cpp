#include "game/actors/ACTHeroData.h"

#include "engine/core/TypeRegistry.h"

namespace {
const auto registration = eng::Register<ACTHeroData>("ACTHeroData");
}
