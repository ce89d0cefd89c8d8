/*
 * Hands its registered skill effect to the base for arming in Start, after Awake has found the
 * enemy whose attack sets the effect's points.
 */
#include "game/actors/ACTEnemy2003Attack.h"

#include "engine/core/TypeRegistry.h"

namespace {
const auto registration = eng::Register<ACTEnemy2003Attack>("ACTEnemy2003Attack")
                              .Base<ACTEnemyAttack>()
                              .Field("skillEffect", &ACTEnemy2003Attack::skillEffect);
} // namespace

void ACTEnemy2003Attack::Awake() {
    ACTEnemyAttack::Awake();
}

void ACTEnemy2003Attack::Start() {
    ACTEnemyAttack::Start();
    SkillEffectDataBind();
}

void ACTEnemy2003Attack::SkillEffectDataBind() {
    ArmSkillEffect(skillEffect.get());
}
