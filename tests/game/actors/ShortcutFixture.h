/*
 * Builds skill buttons in code for tests that need the hero and the battle controls, without
 * loading a scene. Tests attach the shortcuts to a HeroControl2D, run a frame and then read mask
 * and button through the helpers.
 */
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/knapsack/HeroControl2D.h"
#include "game/knapsack/SkillShortcut2D.h"
#include "tests/game/actors/CombatFixture.h"

// The hero plus battle controls built in code: a HUD object with HeroControl2D and skill
// buttons with their shortcuts (icon, "mask", "ct").
class ShortcutFixture : public CombatFixture {
protected:
    SkillShortcut2D* Shortcut(int id, bool empty, eng::SceneObject* parent = nullptr) {
        eng::SceneObject* o = world().CreateObject("Skill" + std::to_string(id), parent);
        o->AddComponent<eng::Image>();
        o->AddComponent<eng::Button>();
        // The mask starts half filled, so a test can tell that start-up really cleared it.
        world().CreateObject("mask", o)->AddComponent<eng::Image>()->fillAmount = 0.5f;
        world().CreateObject("ct", o)->AddComponent<eng::Text>();
        auto* s = o->AddComponent<SkillShortcut2D>();
        // Id and emptiness are set before the first frame runs.
        s->id = id;
        s->isEmpty = empty;
        return s;
    }
    eng::Button* NewButton(const char* name) {
        return world().CreateObject(name)->AddComponent<eng::Button>();
    }
    float Fill(const SkillShortcut2D* s) const { return s->mask->fillAmount; }
    bool Clickable(const SkillShortcut2D* s) const { return s->button->interactable; }
};
