#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class ACTEnemy;
class Actor;
class SkillEffect;

// Turns an enemy's attack animation into damage on the hero: a blow lands only while
// the hero is within the enemy's reach and in front of it. A boss's variant also carries
// a skill effect that its skill clips show for a moment.
class ACTEnemyAttack : public eng::Component {
public:
    eng::Ref<ACTEnemy> enemy;
    eng::Transform* mTransform = nullptr;
    eng::Ref<Actor> actorHero;
    eng::Transform* atkPos = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override {}
    virtual void ResetAtk();
    virtual void ResetSkill();

    void Event_NormalAttack();
    void Event_BigAttack();
    void MakeAttackWithDisDriction(bool isBig, int atkPoint);
    void MatkAttackToTarget(bool isBig, int atkPoint, bool useDriction);
    bool CanAttackWithDis() const;
    bool CanAttackWithDriction() const;

    // Skill clip hook: shows the skill effect where it was authored, facing as the enemy
    // does, for `seconds`; what it touches then takes its hit. Without one, nothing.
    void Event_SkillEffect(float seconds);
    void HideSkillEffect();
    // A travelling effect bursts on the first one it hits.
    void OnSkillEffectHit(eng::SceneObject* effect);
    // The armed skill effect of a boss variant; ordinary enemies have none.
    virtual SkillEffect* CurrentSkillEffect() const { return nullptr; }

protected:
    // Gives the skill effect its points, twice the record's attack, and notes where it
    // stands so that every showing starts from there.
    void ArmSkillEffect(SkillEffect* effect);

private:
    // The record's attack as the difficulty weighs it against the hero now.
    int BlowPoints() const;
    void Hit(bool isBig, int atkPoint);

    eng::Vector3 effectHome;
    eng::Vector3 effectScale{1, 1, 1};
};
