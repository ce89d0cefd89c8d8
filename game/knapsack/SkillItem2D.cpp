/*
 * Fills one row of the skill list and lets its button load or unload that skill. SetSkillInfo
 * paints the row and pushes the stored load state to the battle shortcuts; OnLockClick flips that
 * state, repaints the button and hands the new state to the skill manager. Both go through
 * Shortcut and ShowState, so isLocking, the shortcut and the button's face change together.
 */
#include "game/knapsack/SkillItem2D.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/core/EventLog.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SkillManager2D.h"
#include "game/flow/GameManager2D.h"
#include "game/knapsack/Course2D.h"
#include "game/knapsack/HeroControl2D.h"
#include "game/knapsack/SkillShortcut2D.h"

namespace {
const auto registration = eng::Register<SkillItem2D>("SkillItem2D")
                              .Field("_icon", &SkillItem2D::_icon)
                              .Field("_name", &SkillItem2D::_name)
                              .Field("_point", &SkillItem2D::_point)
                              .Field("_coolTime", &SkillItem2D::_coolTime)
                              .Field("btn_text", &SkillItem2D::btn_text)
                              .Field("btn_image", &SkillItem2D::btn_image)
                              .Op("OnLockClick", &SkillItem2D::OnLockClick);

constexpr eng::Color kLoadFace{0.45f, 0.9f, 0.45f, 1};
constexpr eng::Color kUnloadFace{1, 0.62f, 0.3f, 1};

// Asks the hero controls to load or unload the skill, then logs the shortcuts with this id as they
// stand after the change. Without hero controls nothing is changed or logged.
void Shortcut(int id, bool load) {
    HeroControl2D* control = HeroControl2D::share();
    if (!control) return;
    if (load)
        control->SetLoadSkillToShortCut(id);
    else
        control->SetUnLoadSkillToShortCut(id);
    // What the battle button shows now.
    for (const eng::Ref<SkillShortcut2D>& s : control->skillShortcuts)
        if (s && s->id == id)
            eng::EventLog::Record(
                "shortcut",
                {{"id", id},
                 {"loaded", !s->isEmpty},
                 {"enabled", s->button && s->button->interactable},
                 {"icon", s->skillIcon && s->skillIcon->sprite ? s->skillIcon->sprite->path : ""}});
}
} // namespace

void SkillItem2D::SetSkillInfo(SkillInfo2D info) {
    _skillInfo = info;
    if (_icon) {
        SkillManager2D* skills = SkillManager2D::share();
        const std::string icon = skills ? skills->GetSpriteBySkillId(info.id) : std::string();
        // With no icon name the sprite is dropped, so an entry filled a second time does not keep
        // the former skill's picture.
        if (icon.empty())
            _icon->sprite.reset();
        else
            _icon->SetSprite(icon);
    }
    if (_name) _name->SetText(info.name);
    if (_point) _point->SetText("ATK*" + std::to_string(info.atkPoint));
    if (_coolTime) _coolTime->SetText(std::to_string(info.CT));
    // Only LS == 1 counts as loaded; with any other value the entry starts unloaded.
    isLocking = info.LS == 1;
    Shortcut(info.id, isLocking);
    ShowState();
}

void SkillItem2D::OnLockClick() {
    SkillManager2D* skills = SkillManager2D::share();
    // _skillInfo.LS keeps the value it was filled with, so after SetSkillInfo isLocking alone
    // tells the current state.
    if (isLocking) {
        Shortcut(_skillInfo.id, false);
        isLocking = false;
        ShowState();
        if (skills) skills->SetSKillLockState(_skillInfo.id, false);
    } else {
        Shortcut(_skillInfo.id, true);
        isLocking = true;
        ShowState();
        if (skills) skills->SetSKillLockState(_skillInfo.id, true);
        GameManager2D* manager = GameManager2D::share();
        // Only loading is reported as a course step; unloading reports nothing.
        if (manager && manager->isCourse)
            if (Course2D* course = Course2D::share()) course->Compele_Skill_Load();
    }
}

void SkillItem2D::ShowState() {
    if (btn_text) btn_text->SetText(isLocking ? "UnLoad" : "Load");
    if (btn_image) btn_image->color = isLocking ? kUnloadFace : kLoadFace;
}
