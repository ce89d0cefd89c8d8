#pragma once

#include "engine/core/Ref.h"
#include "game/actors/ACTEnemyAttack.h"
#include "game/actors/SkillEffect.h"

// The attack component of boss kind 2001: the base blows, and a skill effect armed with
// twice the record's attack before the first frame.
class ACTEnemy2001Attack : public ACTEnemyAttack {
public:
    // A child of the boss, hidden until a skill clip shows it.
    eng::Ref<SkillEffect> skillEffect01;

    void Awake() override;
    void Start() override;
    SkillEffect* CurrentSkillEffect() const override { return skillEffect01.get(); }
    void OnDestroy() override {}

    void SkillEffectDataBind();
};
