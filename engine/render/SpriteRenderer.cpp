/*
 * Registers the component's fields and SetSprite by name, loads its sprite, and settles the layer,
 * order and tint it draws with. The Effective functions look up the group root afresh on each
 * call, so a changed parent or flag counts at once. A root's layer and order replace the
 * renderer's own, while its tint is multiplied in.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
const auto registration = Register<SpriteRenderer>("SpriteRenderer")
                              .Field("sprite", &SpriteRenderer::sprite)
                              .Field("color", &SpriteRenderer::color)
                              .Field("flipX", &SpriteRenderer::flipX)
                              .Field("flipY", &SpriteRenderer::flipY)
                              .Field("sortingLayerName", &SpriteRenderer::sortingLayerName)
                              .Field("sortingOrder", &SpriteRenderer::sortingOrder)
                              .Field("groupRoot", &SpriteRenderer::groupRoot)
                              .Field("size", &SpriteRenderer::size)
                              .Op("SetSprite", &SpriteRenderer::SetSprite);
} // namespace

// Counts up from 1, so a later renderer has a higher index.
uint64_t SpriteRenderer::NextIndex() {
    static uint64_t next = 0;
    return ++next;
}

void SpriteRenderer::SetSprite(const std::string& resourcePath) {
    if (resourcePath.empty()) {
        sprite.reset();
        return;
    }
    // The old sprite is replaced even when the load gives nothing, so a wrong path leaves the
    // renderer without one.
    sprite = Resources::Load<Sprite>(resourcePath);
    if (!sprite) Log::Error("sprite \"" + resourcePath + "\" is missing (on \"" + name() + "\")");
}

int SpriteRenderer::sortingLayer() const {
    // A negative place counts as the back layer.
    return std::max(0, Layers::SortingLayerOrder(sortingLayerName));
}

SpriteRenderer* SpriteRenderer::GroupRoot() const {
    // The search starts at the renderer's own object and stops at the first root, so the inner one
    // of nested groups wins.
    for (SceneObject* o = &gameObject(); o; o = o->parent())
        if (auto* r = o->GetComponent<SpriteRenderer>(); r && r->groupRoot) return r;
    return nullptr;
}

int SpriteRenderer::EffectiveSortingLayer() const {
    const SpriteRenderer* g = GroupRoot();
    return (g ? g : this)->sortingLayer();
}

int SpriteRenderer::EffectiveSortingOrder() const {
    const SpriteRenderer* g = GroupRoot();
    return (g ? g : this)->sortingOrder;
}

Color SpriteRenderer::EffectiveColor() const {
    const SpriteRenderer* g = GroupRoot();
    // A root must not multiply by itself, or its tint would be applied twice.
    return (g && g != this) ? g->color * color : color;
}

} // namespace eng
