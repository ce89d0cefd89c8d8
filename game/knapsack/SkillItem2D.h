#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/SkillInfo2D.h"

namespace eng {
class Image;
class Text;
} // namespace eng

// One entry of the skill list with its load/unload button.
class SkillItem2D : public eng::Component {
public:
    eng::Ref<eng::Image> _icon;
    eng::Ref<eng::Text> _name;
    eng::Ref<eng::Text> _point;
    eng::Ref<eng::Text> _coolTime;
    eng::Ref<eng::Text> btn_text;
    // The load button's face: green to load, orange to unload.
    eng::Ref<eng::Image> btn_image;
    SkillInfo2D _skillInfo;
    bool isLocking = false;

    void SetSkillInfo(SkillInfo2D info);
    void OnLockClick();

private:
    void ShowState();
};
