#pragma once

#include "engine/core/Ref.h"
#include "game/actors/ACTEnemyAttack.h"

// The attack component of boss kind 2001: the base blows, and a skill effect armed with
// twice the record's attack before the first frame.
class ACTEnemy2001Attack : public ACTEnemyAttack {
public:
    // The skill effect's object (a SkillEffect once that class lands).
    eng::Ref<eng::SceneObject> skillEffect01;

    void Awake() override;
    void Start() override;
    void OnDestroy() override {}

    void SkillEffectDataBind();
};
