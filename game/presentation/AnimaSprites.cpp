/*
 * Makes a character's frame sets known to the type registry by name, and has no behaviour of its
 * own. The sets are plain lists that a player such as AnimaController takes by reference and
 * copies when the set changes.
 */
#include "game/presentation/AnimaSprites.h"

#include "engine/core/TypeRegistry.h"

namespace {
// A new set needs a member in the class and a line here, with the string matching the name used in
// the data. A set may stay empty: AnimaController::Play then returns before it touches the
// renderer, so the previous picture stays.
const auto registration = eng::Register<AnimaSprites>("AnimaSprites")
                              .Field("anima_idle", &AnimaSprites::anima_idle)
                              .Field("anima_walk", &AnimaSprites::anima_walk)
                              .Field("anima_jump", &AnimaSprites::anima_jump)
                              .Field("anima_jumpAtk", &AnimaSprites::anima_jumpAtk)
                              .Field("anima_run", &AnimaSprites::anima_run)
                              .Field("anima_die", &AnimaSprites::anima_die)
                              .Field("anima_damage", &AnimaSprites::anima_damage)
                              .Field("anima_bigDamage", &AnimaSprites::anima_bigDamage)
                              .Field("anima_atk1", &AnimaSprites::anima_atk1)
                              .Field("anima_atk2", &AnimaSprites::anima_atk2)
                              .Field("anima_atk3", &AnimaSprites::anima_atk3)
                              .Field("anima_atk4", &AnimaSprites::anima_atk4)
                              .Field("anima_skill1", &AnimaSprites::anima_skill1)
                              .Field("anima_skill2", &AnimaSprites::anima_skill2)
                              .Field("anima_skill3", &AnimaSprites::anima_skill3)
                              .Field("anima_skill4", &AnimaSprites::anima_skill4);
} // namespace
