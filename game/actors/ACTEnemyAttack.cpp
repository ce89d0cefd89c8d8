/*
 * Turns hooks registered by name for the attack clips into hits on the hero. A blow hook plays the
 * swing, weighs the points by difficulty and passes them through the reach and facing tests to
 * Hit, which strikes the hero found in Start. The skill effect takes another path: a variant arms
 * it, Event_SkillEffect shows it from its noted home and scale, and a timed call or a landed hit
 * hides it. Arming has to come before the first showing, as it records that home and scale.
 */
#include "game/actors/ACTEnemyAttack.h"
#include "game/data/SafeInt.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/tween/Tweens.h"
#include "game/actors/ACTEnemy.h"
#include "game/actors/ACTHero.h"
#include "game/actors/ACTHeroData.h"
#include "game/actors/CharacterManager.h"
#include "game/actors/SkillEffect.h"
#include "game/common/GameDifficulty.h"
#include "game/common/GameSetting.h"
#include "game/presentation/ActorSound.h"

namespace {
const auto registration = eng::Register<ACTEnemyAttack>("ACTEnemyAttack")
                              .Op("Event_NormalAttack", &ACTEnemyAttack::Event_NormalAttack)
                              .Op("Event_BigAttack", &ACTEnemyAttack::Event_BigAttack)
                              .Op("ResetAtk", &ACTEnemyAttack::ResetAtk)
                              .Op("ResetSkill", &ACTEnemyAttack::ResetSkill)
                              .Op("Event_SkillEffect", &ACTEnemyAttack::Event_SkillEffect)
                              .Op("HideSkillEffect", &ACTEnemyAttack::HideSkillEffect);

// Invoke and CancelInvoke take the op by this name, so it must match the one registered above.
constexpr const char* kHideOp = "HideSkillEffect";
// The effect bursts out from a little over half its size.
constexpr float kPopFrom = 0.55f;
constexpr float kPopTime = 0.1f;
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

int ACTEnemyAttack::BlowPoints() const {
    // The points go through Blow for the level, then Ease, and last Press, which also takes the
    // hero's current and starting health. Without a hero, its vitals or its info, the eased points
    // are returned as they are. Callers test the enemy first, since it is dereferenced here.
    const int level = GameSetting::curLevelId;
    const int points = GameDifficulty::Ease(GameDifficulty::Blow(enemy->EnemyData().atk, level));
    const ACTHero* target = enemy->hero.get();
    if (!target || !target->heroData || !target->heroData->heroInfo) return points;
    return GameDifficulty::Press(points, level, target->heroData->GetHP(),
                                 target->heroData->heroInfo->startHp);
}

void ACTEnemyAttack::Event_NormalAttack() {
    // The swing is heard even when the blow misses; the punch sound belongs to Hit.
    if (auto* sound = GetComponent<ActorSound>()) sound->PlaySwing();
    if (enemy) MakeAttackWithDisDriction(false, BlowPoints());
}

void ACTEnemyAttack::Event_BigAttack() {
    if (auto* sound = GetComponent<ActorSound>()) sound->PlaySwing();
    if (enemy) MakeAttackWithDisDriction(true, BlowPoints());
}

bool ACTEnemyAttack::CanAttackWithDis() const {
    if (!enemy) return false;
    const eng::Vector3 me = mTransform->position();
    const eng::Vector3 target = enemy->Target();
    // Both limits are strict. With the defaults of 1 and 0.3, a hero 0.8 across and 0.2 up is 0.82
    // away and in reach, while one 0.3 across and 0.4 up is only 0.5 away but too high.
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
    if (auto* sound = GetComponent<ActorSound>()) sound->PlayPunch(isBig);
    if (isBig)
        actorHero->TakeBigDamage(&gameObject(), atkPoint);
    else
        actorHero->TakeDamage(&gameObject(), atkPoint);
}

void ACTEnemyAttack::ArmSkillEffect(SkillEffect* effect) {
    if (!effect || !enemy) return;
    // SafeInt::Mul stands in for a plain product, whose signed overflow would be undefined. A
    // record attack of 10 gives 20 before Ease.
    effect->SetAtkPoint(GameDifficulty::Ease(SafeInt::Mul(2, enemy->EnemyData().atk)));
    effectHome = effect->transform().localPosition;
    effectScale = effect->transform().localScale;
    effect->OnTriggerEventHandle.Add(this, &ACTEnemyAttack::OnSkillEffectHit);
}

void ACTEnemyAttack::OnSkillEffectHit(eng::SceneObject* hit) {
    // A skill that lands is the heaviest blow an enemy has.
    if (auto* sound = GetComponent<ActorSound>()) sound->PlayPunch(true);
    // Only a Move effect ends on its hit; other types stay until their timed hide. The pending
    // hide is cancelled so that it cannot fall into a later showing.
    SkillEffect* effect = hit ? hit->GetComponent<SkillEffect>() : nullptr;
    if (!effect || effect->type != EffectType::Move) return;
    CancelInvoke(kHideOp);
    HideSkillEffect();
}

void ACTEnemyAttack::Event_SkillEffect(float seconds) {
    SkillEffect* effect = CurrentSkillEffect();
    if (!effect || !enemy) return;
    eng::SceneObject& go = effect->gameObject();
    eng::Transform& t = go.transform();
    // A hide still pending from an earlier showing would cut this one short.
    CancelInvoke(kHideOp);
    // A travelling effect starts again from the hand that throws it; the enemy's own
    // mirror already turns it, so only the travel direction is set.
    t.localPosition = effectHome;
    effect->driction = enemy->driction;
    t.localScale = effectScale * kPopFrom;
    eng::Tweens::Scale(t, effectScale, kPopTime);
    go.SetActive(true);
    Invoke(kHideOp, seconds);
}

void ACTEnemyAttack::HideSkillEffect() {
    if (SkillEffect* effect = CurrentSkillEffect()) {
        effect->gameObject().SetActive(false);
        // A hide during the pop would otherwise leave the effect below its full size.
        effect->transform().localScale = effectScale;
    }
}
