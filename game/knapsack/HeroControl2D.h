#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace eng {
class Button;
}

class ACTHeroAttack;
class SkillShortcut2D;

// The battle HUD: turns clicks on the attack, dodge and skill buttons into events for
// the hero and loads skills into the shortcuts.
class HeroControl2D : public eng::Component {
public:
    using OnAttackEvent = eng::Event<>;
    using OnDodgeEvent = eng::Event<>;
    using OnSkillEvent = eng::Event<>;

    static HeroControl2D* share() { return eng::World::Service<HeroControl2D>(); }

    eng::Ref<eng::Button> btn_attack;
    eng::Ref<eng::Button> btn_dodge;
    eng::Ref<eng::Button> btn_skill1;
    eng::Ref<eng::Button> btn_skill2;
    eng::Ref<eng::Button> btn_skill3;
    // In skill-button order: element 0 belongs to skill button 1.
    std::vector<eng::Ref<SkillShortcut2D>> skillShortcuts;
    OnAttackEvent AttackEventHandle;
    OnDodgeEvent DodgeEventHandle;
    OnSkillEvent Skill1EventHandle;
    OnSkillEvent Skill2EventHandle;
    OnSkillEvent Skill3EventHandle;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitShare() { eng::World::Get().PublishService(*this); }
    void SetLoadSkillToShortCut(int skillId);
    void SetUnLoadSkillToShortCut(int skillId);
    // The shortcuts follow the mana themselves; kept for the vitals' call.
    void RefreshSkillButton() {}
    // Null when the slot is missing.
    SkillShortcut2D* Shortcut(size_t index) const;

private:
    // The fighter listens to the buttons while it lives; a cast skill starts its shortcut.
    void OnFighterStarted(ACTHeroAttack& fighter);
    void OnFighterGone(ACTHeroAttack& fighter);
    void OnSkillCast(int n);
    // A paused fight takes no taps on the battle buttons either.
    static void RaiseIfOpen(eng::Event<>& e);
    void RaiseAttack() { RaiseIfOpen(AttackEventHandle); }
    void RaiseDodge() { RaiseIfOpen(DodgeEventHandle); }
    void RaiseSkill1() { RaiseIfOpen(Skill1EventHandle); }
    void RaiseSkill2() { RaiseIfOpen(Skill2EventHandle); }
    void RaiseSkill3() { RaiseIfOpen(Skill3EventHandle); }
};
