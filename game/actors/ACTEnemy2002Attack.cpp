/*
 * Adds a registered skill effect to the base attack and arms it in Start, once the base has
 * fetched its references.
 */
#include "game/actors/ACTEnemy2002Attack.h"

#include "engine/core/TypeRegistry.h"

namespace {
const auto registration = eng::Register<ACTEnemy2002Attack>("ACTEnemy2002Attack")
                              .Base<ACTEnemyAttack>()
                              .Field("skillEffect", &ACTEnemy2002Attack::skillEffect);
} // namespace

void ACTEnemy2002Attack::Start() {
    ACTEnemyAttack::Start();
    ArmSkillEffect(skillEffect.get());
}
