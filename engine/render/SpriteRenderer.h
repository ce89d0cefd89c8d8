#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace eng {

// Draws a sprite at its object's transform in world units. Renderers draw by sorting
// layer, then order, then the order they were created in. A renderer marked as group
// root lends its layer, order and tint to every renderer below it (an actor's rig).
class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool groupRoot = false;
    // Nine-slice drawing at this size in world units (0 0: the sprite's own size).
    Vector2 size;
    // Set by components that change how the sprite is drawn (nine slices under scale).
    std::shared_ptr<Material> sharedMaterial;

    void SetSprite(const std::string& resourcePath);
    // The sorting layer's place in the project's list (0 = back).
    int sortingLayer() const;
    // The nearest group root above (or this renderer itself when it is one), or null.
    SpriteRenderer* GroupRoot() const;
    // The layer, order and tint this renderer draws with, after its group root's.
    int EffectiveSortingLayer() const;
    int EffectiveSortingOrder() const;
    Color EffectiveColor() const;

    uint64_t creationIndex() const { return creationIndex_; }

private:
    uint64_t creationIndex_ = NextIndex();
    static uint64_t NextIndex();
};

} // namespace eng
