#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace eng {
class Prefab;
}

// The skill-list page: one entry per bought skill, each loading or unloading its battle
// shortcut. The entries stack downwards from the top of `rect`.
class SkillWindow2D : public eng::Component {
public:
    static SkillWindow2D* share() { return eng::World::Service<SkillWindow2D>(); }

    std::shared_ptr<eng::Prefab> skillItem;
    eng::Ref<eng::SceneObject> rect;
    // The list layout: first entry's local y and the step between entries.
    float firstY = 100;
    float spacing = 96;

    void LateUpdate() override;

    void AddSkillToWindow(int skillId);
};
