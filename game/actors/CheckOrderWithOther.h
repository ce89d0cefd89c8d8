#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace eng {
class SpriteRenderer;
}

// A scenery prop that draws behind whoever stands in front of its depth line and in
// front of whoever stands behind it.
class CheckOrderWithOther : public eng::Component {
public:
    eng::Ref<eng::SpriteRenderer> spriterenderer;
    std::string BackGround = "BackGround";
    std::string ForeGround = "ForeGround";
    // Only y is used: the offset of the prop's depth line.
    eng::Vector2 centerOffset;

    void Awake() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override { CheckOrder(other); }
    void OnTriggerStay2D(eng::Collider2D& other) override { CheckOrder(other); }

private:
    void CheckOrder(eng::Collider2D& other);
};
