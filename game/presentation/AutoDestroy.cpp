/*
 * Start hands the object over for removal after the set time, reading the flag just that once,
 * while DestroySelf ignores both the flag and the time.
 */
#include "game/presentation/AutoDestroy.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {
const auto registration = eng::Register<AutoDestroy>("AutoDestroy")
                              .Field("time", &AutoDestroy::time)
                              .Field("useAutoDestroy", &AutoDestroy::useAutoDestroy)
                              .Op("DestroySelf", &AutoDestroy::DestroySelf);
} // namespace

void AutoDestroy::Start() {
    if (useAutoDestroy) eng::Destroy(&gameObject(), time);
}

void AutoDestroy::DestroySelf() {
    eng::Destroy(&gameObject());
}
