/*
 * Adds skill entries to the list page and keeps them stacked. AddSkillToWindow builds an entry
 * from the prefab and fills it, which also sets its battle shortcut; LateUpdate then gives every
 * live entry its place.
 */
#include "game/knapsack/SkillWindow2D.h"

#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/data/SkillManager2D.h"
#include "game/knapsack/SkillItem2D.h"

namespace {
const auto registration = eng::Register<SkillWindow2D>("SkillWindow2D")
                              .Field("skillItem", &SkillWindow2D::skillItem)
                              .Field("rect", &SkillWindow2D::rect)
                              .Field("firstY", &SkillWindow2D::firstY)
                              .Field("spacing", &SkillWindow2D::spacing)
                              .Op("AddSkillToWindow", &SkillWindow2D::AddSkillToWindow);
}

// An unknown skill or an unset prefab adds nothing. The id is not compared with the entries
// already listed, so each successful call adds one more.
void SkillWindow2D::AddSkillToWindow(int skillId) {
    SkillManager2D* skills = SkillManager2D::share();
    SkillInfo2D* info = skills ? skills->GetSkillInfoById(skillId) : nullptr;
    if (!info || !skillItem) return;
    eng::SceneObject* parent = rect ? rect.get() : &gameObject();
    eng::SceneObject* o = eng::Instantiate(*skillItem, {}, {}, parent);
    o->name = "SkillItem" + std::to_string(skillId);
    o->transform().localPosition = {0, 0, 0};
    if (auto* entry = o->GetComponent<SkillItem2D>()) entry->SetSkillInfo(*info);
    o->transform().localScale = {1, 1, 1};
}

// Rows are recounted on every pass, so the gap of a removed entry closes by itself. With firstY
// 100 and spacing 96 the entries lie at 100, 4 and -92.
void SkillWindow2D::LateUpdate() {
    eng::SceneObject* parent = rect ? rect.get() : &gameObject();
    int row = 0;
    for (eng::SceneObject* child : parent->children()) {
        if (child->IsDestroying() || !child->GetComponent<SkillItem2D>()) continue;
        child->transform().localPosition = {0, firstY - spacing * static_cast<float>(row++), 0};
    }
}
