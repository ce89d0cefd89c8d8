#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

class ACTHero;
class ACTHeroData;
class ACTHeroSound;
class Actor;
class SkillEffect;

// Turns the battle buttons into the hero's fighting: the three-blow chain, the dodge and
// the three mana-paid skills. The clips decide the timing through the Event_ hooks.
class ACTHeroAttack : public eng::Component {
public:
    // Stretch of the reach during the third blow's impact.
    static constexpr float kHeavyExtraDis = 1.0f;
    static constexpr float kHeavyExtraDisY = 0.5f;
    // An enemy this close in x counts as in front whichever way the hero faces.
    static constexpr float kBehindReach = 0.5f;

    // For the battle buttons: a fighter has started listening, or has gone.
    static eng::Event<ACTHeroAttack&>& onStarted();
    static eng::Event<ACTHeroAttack&>& onGone();
    // Skill n (1 to 3) was cast: its shortcut starts its cooldown.
    static eng::Event<int>& onSkillCast();
    // A blow from `at`, facing right or left, reaching this far along and across the
    // street: it may break one barrel.
    static eng::Event<eng::Vector2, bool, float, float>& onBlow();
    // A skill tints the street's scenery for this many seconds.
    static eng::Event<eng::Color, float>& onTintStreet();

    eng::Ref<ACTHero> hero;
    eng::Ref<ACTHeroData> heroData;
    eng::Ref<ACTHeroSound> heroSound;
    eng::Ref<SkillEffect> skill1Effect;
    std::vector<eng::Ref<SkillEffect>> skill2Effects;
    eng::Ref<SkillEffect> skill3Effect;
    std::shared_ptr<eng::Prefab> hitOnEffect;
    eng::Transform* atkPos = nullptr;
    eng::Transform* mTransform = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void BtnPressAttack();
    void BtnPressDodge();
    void BtnPressSkill1();
    void BtnPressSkill2();
    void BtnPressSkill3();
    bool CanSkill(int costMp) const;

    // Animation hooks.
    void Event_MakeNormalAtk_1();
    void Event_MakeNormalAtk_2();
    void Event_MakeNormalAtk_3();
    void Event_MakeNormalAtk_3_01();
    void Event_Skill1_01();
    void Event_Skill1_02();
    void Event_Skill2_01();
    void Event_Skill2_02();
    void Event_Skill3_01();
    void Event_Skill3_02();
    void Event_Skill3_03(int isBig);
    void SetMoveForward(float dis);
    void ResetAttack();
    void ResetSkill();

    void FindTargetAndAtk(int _atkPoint, bool isBigDamage);
    // True when the blow passed the reach tests (whether or not the damage got through).
    bool MakeAtk(eng::SceneObject* _enemy, int _atkPoint, bool isBigDamage);
    void HitOn(eng::SceneObject* go);

private:
    bool FightRuns() const;
    void CastSkill(int n, int costMp);
    void BindSkill1();
    void BindSkill2();
    void BindSkill3();
    void OnSkillHit(eng::SceneObject* go);
    void OnSkill3Hit(eng::SceneObject* go);
    int HeroAtk() const;
    void Sound(const char* name, bool breakCurClip = true) const;
};
