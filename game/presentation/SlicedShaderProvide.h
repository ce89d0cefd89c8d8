#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

// Keeps a sprite's border at its size while the object's scale stretches the middle:
// gives the renderer a nine-slice material and feeds it the sprite's outer and inner
// edges (texture fractions) and the object's scale every frame.
class SlicedShaderProvide : public eng::Component {
public:
    static constexpr const char* kShaderName = "Norv/Sprites-Sliced";

    std::shared_ptr<eng::Material> _d_material;
    eng::Ref<eng::SpriteRenderer> _d_SpreiteRender;

    void Update() override;
};
