#include "game/actors/ACTEnemyAttack.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "game/actors/ACTEnemy.h"
#include "game/actors/ACTHero.h"
#include "game/level/CharacterManager.h"

namespace {
const auto registration = eng::Register<ACTEnemyAttack>("ACTEnemyAttack")
                              .Op("Event_NormalAttack", &ACTEnemyAttack::Event_NormalAttack)
                              .Op("Event_BigAttack", &ACTEnemyAttack::Event_BigAttack)
                              .Op("ResetAtk", &ACTEnemyAttack::ResetAtk)
                              .Op("ResetSkill", &ACTEnemyAttack::ResetSkill);
} // namespace

void ACTEnemyAttack::Awake() {
    enemy = GetComponent<ACTEnemy>();
    mTransform = &transform();
    atkPos = mTransform->Find("atkPos");
}

void ACTEnemyAttack::Start() {
    if (CharacterManager* characters = CharacterManager::share())
        if (characters->currentACTHero) actorHero = characters->currentACTHero.get();
}

void ACTEnemyAttack::ResetAtk() {
    if (enemy) enemy->SetIdle();
}

void ACTEnemyAttack::ResetSkill() {
    if (enemy) enemy->SetIdle();
}

void ACTEnemyAttack::Event_NormalAttack() {
    if (enemy) MakeAttackWithDisDriction(false, enemy->EnemyData().atk);
}

void ACTEnemyAttack::Event_BigAttack() {
    if (enemy) MakeAttackWithDisDriction(true, enemy->EnemyData().atk);
}

bool ACTEnemyAttack::CanAttackWithDis() const {
    if (!enemy) return false;
    const eng::Vector3 me = mTransform->position();
    const eng::Vector3 target = enemy->Target();
    return eng::Vector2::Distance({me.x, me.y}, {target.x, target.y}) < enemy->dis_atk &&
           std::fabs(me.y - target.y) < enemy->dis_atk_y;
}

bool ACTEnemyAttack::CanAttackWithDriction() const {
    if (!enemy) return false;
    const float me = mTransform->position().x;
    const float target = enemy->Target().x;
    return enemy->driction == ActorDriction::Right ? target > me : target <= me;
}

void ACTEnemyAttack::MakeAttackWithDisDriction(bool isBig, int atkPoint) {
    if (CanAttackWithDis() && CanAttackWithDriction()) Hit(isBig, atkPoint);
}

void ACTEnemyAttack::MatkAttackToTarget(bool isBig, int atkPoint, bool useDriction) {
    if (useDriction && !CanAttackWithDriction()) return;
    Hit(isBig, atkPoint);
}

void ACTEnemyAttack::Hit(bool isBig, int atkPoint) {
    if (!actorHero) return;
    if (isBig)
        actorHero->TakeBigDamage(&gameObject(), atkPoint);
    else
        actorHero->TakeDamage(&gameObject(), atkPoint);
}

void ACTEnemyAttack::ArmSkillEffect(eng::SceneObject* effect) const {
    if (!effect || !enemy) return;
    // Integrator: SkillEffect.SetAtkPoint(2 * atk) directly once SkillEffect lands; until
    // then the registered operation is reached by name.
    effect->SendMessage("SetAtkPoint", 2 * enemy->EnemyData().atk);
}
