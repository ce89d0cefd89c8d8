/*
 * Finds the sprite renderer on its own object, gives it one nine-slice material and refreshes that
 * material's numbers on every update. Until a renderer with a sprite is there it does nothing, so
 * the two may arrive late.
 */
#include "game/presentation/SlicedShaderProvide.h"

#include "engine/core/TypeRegistry.h"

namespace {
const auto registration = eng::Register<SlicedShaderProvide>("SlicedShaderProvide");
} // namespace

void SlicedShaderProvide::Update() {
    if (!_d_SpreiteRender) _d_SpreiteRender = GetComponent<eng::SpriteRenderer>();
    eng::SpriteRenderer* renderer = _d_SpreiteRender.get();
    if (!renderer || !renderer->sprite) return;
    // Made once and kept, so a later change of sprite only changes the numbers below.
    if (!_d_material) {
        _d_material = std::make_shared<eng::Material>(kShaderName);
        _d_material->nineSlice = true;
        renderer->sharedMaterial = _d_material;
    }
    const eng::Sprite& sprite = *renderer->sprite;
    // Every sprite has a texture of its own, so its rectangle is the whole texture.
    const float w = sprite.width, h = sprite.height;
    const float xMin = 0, xMax = w, yMin = 0, yMax = h;
    const eng::SpriteBorder& b = sprite.border;
    eng::Material& m = *_d_material;
    m.SetFloat("_ll", xMin / w);
    m.SetFloat("_rl", xMax / w);
    m.SetFloat("_tl", yMax / h);
    m.SetFloat("_bl", yMin / h);
    // With a width of 100, a left border of 20 and a right one of 30, _l is 0.2 and _r is 0.7.
    m.SetFloat("_l", (xMin + b.left) / w);
    m.SetFloat("_r", (xMax - b.right) / w);
    m.SetFloat("_t", (yMax - b.top) / h);
    m.SetFloat("_b", (yMin + b.bottom) / h);
    m.SetFloat("_sx", transform().localScale.x);
    m.SetFloat("_sy", transform().localScale.y);
}
