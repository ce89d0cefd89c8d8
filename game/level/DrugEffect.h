#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Sequence;
}

// The glow of a potion being drunk: rises two units and fades over a second, then goes.
class DrugEffect : public eng::Component {
public:
    static constexpr float kDuration = 1.0f;
    static constexpr float kRise = 2.0f;
    static constexpr float kEndAlpha = 0.2f;

    std::shared_ptr<eng::Sequence> sq;

    void Start() override;
};
