/*
 * Follows the base Start with the arming of its own skill effect, which gives it points, a home
 * position and a hit listener.
 */
#include "game/actors/ACTEnemy2004Attack.h"

#include "engine/core/TypeRegistry.h"

namespace {
const auto registration = eng::Register<ACTEnemy2004Attack>("ACTEnemy2004Attack")
                              .Base<ACTEnemyAttack>()
                              .Field("skillEffect", &ACTEnemy2004Attack::skillEffect);
} // namespace

void ACTEnemy2004Attack::Start() {
    ACTEnemyAttack::Start();
    ArmSkillEffect(skillEffect.get());
}
