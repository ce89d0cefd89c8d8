/*
 * Runs the base set-up, then arms its one skill effect in Start, since arming needs the enemy
 * reference that the base Awake fetches and does nothing without it.
 */
#include "game/actors/ACTEnemy2001Attack.h"

#include "engine/core/TypeRegistry.h"

namespace {
const auto registration = eng::Register<ACTEnemy2001Attack>("ACTEnemy2001Attack")
                              .Base<ACTEnemyAttack>()
                              .Field("skillEffect01", &ACTEnemy2001Attack::skillEffect01);
} // namespace

void ACTEnemy2001Attack::Awake() {
    ACTEnemyAttack::Awake();
}

void ACTEnemy2001Attack::Start() {
    ACTEnemyAttack::Start();
    SkillEffectDataBind();
}

void ACTEnemy2001Attack::SkillEffectDataBind() {
    ArmSkillEffect(skillEffect01.get());
}
