#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ACTEnemy;
class Actor;

// Turns an enemy's attack animation into damage on the hero: a blow lands only while
// the hero is within the enemy's reach and in front of it.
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

protected:
    // Gives a skill effect object its points: twice the record's attack.
    void ArmSkillEffect(eng::SceneObject* effect) const;

private:
    void Hit(bool isBig, int atkPoint);
};
