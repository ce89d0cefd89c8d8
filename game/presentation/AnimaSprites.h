#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

// The frame sets of one character, set in the editor and read by whoever plays them.
class AnimaSprites : public eng::Component {
public:
    using Frames = std::vector<std::shared_ptr<eng::Sprite>>;

    Frames anima_idle;
    Frames anima_walk;
    Frames anima_jump;
    Frames anima_jumpAtk;
    Frames anima_run;
    Frames anima_die;
    Frames anima_damage;
    Frames anima_bigDamage;
    Frames anima_atk1;
    Frames anima_atk2;
    Frames anima_atk3;
    Frames anima_atk4;
    Frames anima_skill1;
    Frames anima_skill2;
    Frames anima_skill3;
    Frames anima_skill4;
};
