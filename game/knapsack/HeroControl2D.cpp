/*
 * Relays the battle buttons to the fighter in two hops: a click reaches a Raise method, which
 * raises the matching event while FightInput::Open() holds, and the fighter's BtnPress methods
 * listen to those events. The fighter is hooked up and let go through ACTHeroAttack's onStarted
 * and onGone, so no pointer to it is stored here. A cast comes back through onSkillCast and clicks
 * that skill's shortcut. OnDestroy undoes what Awake and Start add.
 */
#include "game/knapsack/HeroControl2D.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/actors/ACTHeroAttack.h"
#include "game/flow/FightInput.h"
#include "game/knapsack/SkillShortcut2D.h"

namespace {
const auto registration = eng::Register<HeroControl2D>("HeroControl2D")
                              .Field("btn_attack", &HeroControl2D::btn_attack)
                              .Field("btn_dodge", &HeroControl2D::btn_dodge)
                              .Field("btn_skill1", &HeroControl2D::btn_skill1)
                              .Field("btn_skill2", &HeroControl2D::btn_skill2)
                              .Field("btn_skill3", &HeroControl2D::btn_skill3)
                              .Field("skillShortcuts", &HeroControl2D::skillShortcuts)
                              .Op("InitShare", &HeroControl2D::InitShare)
                              .Op("SetLoadSkillToShortCut", &HeroControl2D::SetLoadSkillToShortCut)
                              .Op("SetUnLoadSkillToShortCut", &HeroControl2D::SetUnLoadSkillToShortCut)
                              .Op("RefreshSkillButton", &HeroControl2D::RefreshSkillButton);
}

void HeroControl2D::Awake() {
    InitShare();
    ACTHeroAttack::onStarted().Add(this, &HeroControl2D::OnFighterStarted);
    ACTHeroAttack::onGone().Add(this, &HeroControl2D::OnFighterGone);
    ACTHeroAttack::onSkillCast().Add(this, &HeroControl2D::OnSkillCast);
}

void HeroControl2D::OnFighterStarted(ACTHeroAttack& fighter) {
    AttackEventHandle.Add(&fighter, &ACTHeroAttack::BtnPressAttack);
    DodgeEventHandle.Add(&fighter, &ACTHeroAttack::BtnPressDodge);
    Skill1EventHandle.Add(&fighter, &ACTHeroAttack::BtnPressSkill1);
    Skill2EventHandle.Add(&fighter, &ACTHeroAttack::BtnPressSkill2);
    Skill3EventHandle.Add(&fighter, &ACTHeroAttack::BtnPressSkill3);
}

// Must mirror OnFighterStarted pair by pair: a listener added there and not removed here would
// leave its event calling a fighter that is gone.
void HeroControl2D::OnFighterGone(ACTHeroAttack& fighter) {
    AttackEventHandle.Remove(&fighter, &ACTHeroAttack::BtnPressAttack);
    DodgeEventHandle.Remove(&fighter, &ACTHeroAttack::BtnPressDodge);
    Skill1EventHandle.Remove(&fighter, &ACTHeroAttack::BtnPressSkill1);
    Skill2EventHandle.Remove(&fighter, &ACTHeroAttack::BtnPressSkill2);
    Skill3EventHandle.Remove(&fighter, &ACTHeroAttack::BtnPressSkill3);
}

// Skills count from 1 and shortcuts from 0, so skill 1 clicks element 0. An n of 0 becomes the
// largest size_t, which Shortcut's range check turns into null.
void HeroControl2D::OnSkillCast(int n) {
    if (SkillShortcut2D* slot = Shortcut(static_cast<size_t>(n - 1))) slot->OnClick();
}

void HeroControl2D::Start() {
    if (btn_attack) btn_attack->onClick.Add(this, &HeroControl2D::RaiseAttack);
    if (btn_dodge) btn_dodge->onClick.Add(this, &HeroControl2D::RaiseDodge);
    if (btn_skill1) btn_skill1->onClick.Add(this, &HeroControl2D::RaiseSkill1);
    if (btn_skill2) btn_skill2->onClick.Add(this, &HeroControl2D::RaiseSkill2);
    if (btn_skill3) btn_skill3->onClick.Add(this, &HeroControl2D::RaiseSkill3);
}

void HeroControl2D::OnDestroy() {
    // These events are static and outlive the HUD, so its listeners have to be taken off by hand.
    ACTHeroAttack::onStarted().Remove(this, &HeroControl2D::OnFighterStarted);
    ACTHeroAttack::onGone().Remove(this, &HeroControl2D::OnFighterGone);
    ACTHeroAttack::onSkillCast().Remove(this, &HeroControl2D::OnSkillCast);
    // Every code listener goes, the tutorial's included.
    for (const eng::Ref<eng::Button>* b : {&btn_attack, &btn_dodge, &btn_skill1, &btn_skill2, &btn_skill3})
        if (*b) (*b)->onClick.Clear();
}

// The loop doesn't stop at a match: each shortcut with this id loads, and an unknown id changes
// nothing.
void HeroControl2D::SetLoadSkillToShortCut(int skillId) {
    for (const eng::Ref<SkillShortcut2D>& s : skillShortcuts)
        if (s && s->id == skillId) s->Load();
}

void HeroControl2D::SetUnLoadSkillToShortCut(int skillId) {
    for (const eng::Ref<SkillShortcut2D>& s : skillShortcuts)
        if (s && s->id == skillId) s->UnLoad();
}

// The gate is read at the moment of the click; a click while it is closed is dropped, not kept for
// later.
void HeroControl2D::RaiseIfOpen(eng::Event<>& e) {
    if (FightInput::Open()) e.Raise();
}

SkillShortcut2D* HeroControl2D::Shortcut(size_t index) const {
    return index < skillShortcuts.size() ? skillShortcuts[index].get() : nullptr;
}
