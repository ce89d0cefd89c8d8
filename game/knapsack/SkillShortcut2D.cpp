/*
 * Runs one battle skill button through loading, cooldown and mana checks. Load and UnLoad set the
 * icon, cooldown length and button state; OnClick starts the cooldown, Update counts it down, and
 * Refresh reacts to the hero's mana changes. isOn marks a running cooldown and canNextUse marks
 * enough mana; Update needs both before it moves the timer.
 */
#include "game/knapsack/SkillShortcut2D.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/ACTHeroData.h"
#include "game/actors/CharacterManager.h"
#include "game/data/SkillManager2D.h"

namespace {
const auto registration = eng::Register<SkillShortcut2D>("SkillShortcut2D")
                              .Field("id", &SkillShortcut2D::id)
                              .Field("isEmpty", &SkillShortcut2D::isEmpty)
                              .Field("CdRate", &SkillShortcut2D::CdRate)
                              .Op("Load", &SkillShortcut2D::Load)
                              .Op("UnLoad", &SkillShortcut2D::UnLoad)
                              .Op("OnClick", &SkillShortcut2D::OnClick)
                              .Op("Refresh", &SkillShortcut2D::Refresh);
}

void SkillShortcut2D::Awake() {
    button = GetComponent<eng::Button>();
    skillIcon = GetComponent<eng::Image>();
    if (eng::Transform* t = transform().Find("mask")) mask = t->gameObject().GetComponent<eng::Image>();
    if (eng::Transform* t = transform().Find("ct")) ctText = t->gameObject().GetComponent<eng::Text>();
    SetMaskFill(0);
}

void SkillShortcut2D::Start() {
    if (CharacterManager* characters = CharacterManager::share()) {
        // The shared hero data comes first; the component on the current hero is the fallback when
        // it is not set.
        heroData = characters->currentHeroData;
        if (!heroData && characters->currentHero)
            heroData = characters->currentHero->GetComponent<ACTHeroData>();
    }
    if (heroData) heroData->EventChanageMPHandle.Add(this, &SkillShortcut2D::Refresh);
    // The registered isEmpty value decides the starting state, and both paths need the button and
    // icon that Awake looked up.
    if (isEmpty)
        UnLoad();
    else
        Load();
}

void SkillShortcut2D::OnDestroy() {
    if (heroData) heroData->EventChanageMPHandle.Remove(this, &SkillShortcut2D::Refresh);
}

void SkillShortcut2D::SetMaskFill(float amount) {
    if (mask) mask->SetFillAmount(amount);
}

void SkillShortcut2D::SetButtonOn(bool on) {
    if (button) button->SetInteractable(on);
}

void SkillShortcut2D::Load() {
    isEmpty = false;
    SkillManager2D* skills = SkillManager2D::share();
    // For an unknown skill the previous CdRate and costMp stay in force.
    if (SkillInfo2D* info = skills ? skills->GetSkillInfoById(id) : nullptr) {
        CdRate = static_cast<float>(info->CT);
        costMp = static_cast<float>(info->CMV);
    }
    if (skills && skillIcon) {
        const std::string icon = skills->GetSpriteBySkillId(id);
        if (!icon.empty()) skillIcon->SetSprite(icon);
    }
    SetButtonOn(true);
}

void SkillShortcut2D::UnLoad() {
    isEmpty = true;
    CdRate = 0;
    if (SkillManager2D* skills = SkillManager2D::share();
        skills && skillIcon && !skills->sprite_skill_null.empty())
        skillIcon->SetSprite(skills->sprite_skill_null);
    SetButtonOn(false);
}

void SkillShortcut2D::OnClick() {
    // An empty slot or a running cooldown ignores the click, so the timer cannot be restarted
    // halfway.
    if (isEmpty || isOn) return;
    isOn = true;
    SetButtonOn(false);
    timer = CdRate;
    SetMaskFill(1);
}

void SkillShortcut2D::Update() {
    // While mana is short the countdown stands still and resumes from the same timer value.
    if (!canNextUse || !isOn) return;
    timer -= eng::Time::deltaTime();
    // A zero-length cooldown covers while time is left and clears after, without dividing by 0.
    SetMaskFill(CdRate > 0 ? timer / CdRate : (timer > 0 ? 1.0f : 0.0f));
    if (ctText) {
        ctText->SetEnabled(true);
        // Rounds up for display: 2.5 seconds left shows 3, and 0.4 shows 1.
        ctText->SetText(std::to_string(static_cast<int>(timer) + 1));
    }
    if (timer <= 0) {
        timer = CdRate;
        if (ctText) ctText->SetEnabled(false);
        isOn = false;
        // A slot unloaded during its cooldown stays switched off when the time runs out.
        if (!isEmpty) SetButtonOn(true);
    }
}

// Mana equal to the cost is enough: a cost of 30 passes with 30 left. Clearing the mask here does
// not end a cooldown, since the next Update draws its remaining share again.
void SkillShortcut2D::Refresh(int remainMp) {
    if (costMp <= static_cast<float>(remainMp)) {
        canNextUse = true;
        SetMaskFill(0);
    } else {
        canNextUse = false;
        if (ctText) ctText->SetText("");
        SetMaskFill(1);
    }
}
