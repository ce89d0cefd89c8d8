#include "game/actors/Actor.h"

#include "engine/core/TypeRegistry.h"

namespace {
const auto registration = eng::Register<Actor>("Actor");
}
