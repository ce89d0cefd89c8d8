/*
 * Picks the prop's sorting layer from the height of whatever touches its trigger, on entry and
 * again while contact lasts. With several touchers, the last one handled decides.
 */
#include "game/actors/CheckOrderWithOther.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {
const auto registration = eng::Register<CheckOrderWithOther>("CheckOrderWithOther")
                              .Field("BackGround", &CheckOrderWithOther::BackGround)
                              .Field("ForeGround", &CheckOrderWithOther::ForeGround)
                              .Field("centerOffset", &CheckOrderWithOther::centerOffset);
}

void CheckOrderWithOther::Awake() {
    spriterenderer = GetComponent<eng::SpriteRenderer>();
}

void CheckOrderWithOther::CheckOrder(eng::Collider2D& other) {
    if (!spriterenderer) return;
    // With the prop at y 1 and an offset of -0.5 the line is 0.5: a toucher at 0.3 gives
    // BackGround, one at 0.8 ForeGround.
    const float line = transform().position().y + centerOffset.y;
    // A toucher at or below the line stands nearer the viewer: the prop goes behind.
    spriterenderer->sortingLayerName = other.transform().position().y <= line ? BackGround : ForeGround;
}
