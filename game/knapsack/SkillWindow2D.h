#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Prefab;
}

// The skill-list page: one entry per bought skill, each loading or unloading its battle
// shortcut. The entries stack downwards from the top of `rect`.
class SkillWindow2D : public eng::Component {
public:
    static SkillWindow2D* share() { return _share.get(); }

    std::shared_ptr<eng::Prefab> skillItem;
    eng::Ref<eng::SceneObject> rect;
    // The list layout: first entry's local y and the step between entries.
    float firstY = 100;
    float spacing = 96;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void AddSkillToWindow(int skillId);

private:
    static inline eng::Ref<SkillWindow2D> _share;
};
