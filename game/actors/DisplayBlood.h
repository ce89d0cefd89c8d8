#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
}

// The red screen flash of a hit on the hero.
class DisplayBlood : public eng::Component {
public:
    eng::Ref<eng::Image> blood;
    float ToFade = 0.2f;
    float duration = 0.2f;

    void Awake() override;
    void Show();
};
