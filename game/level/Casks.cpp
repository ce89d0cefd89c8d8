/*
 * Handles a barrel from its placing to its breaking. Start registers it with the item manager and
 * sorts its sprites by height; Breake starts the animation and sound once, and DestroyThis drops
 * an item and removes the barrel. ResetPos and RandPosX move it back to its row, chosen by the
 * layer of its first child.
 */
#include "game/level/Casks.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/ItemManager.h"

namespace {
const auto registration = eng::Register<Casks>("Casks")
                              .Field("_audioSource", &Casks::_audioSource)
                              .Op("Breake", &Casks::Breake)
                              .Op("DestroyThis", &Casks::DestroyThis)
                              .Op("ResetPos", &Casks::ResetPos)
                              .Op("RandPosX", &Casks::RandPosX);
}

void Casks::Awake() {
    mTransform = &transform();
    if (!_audioSource) _audioSource = GetComponent<eng::AudioSource>();
}

void Casks::Start() {
    if (ItemManager* items = ItemManager::share()) items->AddCasksList(this);
    const float y = mTransform->position().y;
    for (eng::SceneObject* child : gameObject().children()) {
        auto* sr = child->GetComponent<eng::SpriteRenderer>();
        if (!sr) continue;
        // Barrels between the two limits, such as one at y -1.5, keep the layer their sprites came
        // with.
        if (y <= kFrontY)
            sr->sortingLayerName = "ForeGround";
        else if (y >= kBackY)
            sr->sortingLayerName = "BackGround";
    }
}

void Casks::Breake() {
    // Set on the first blow, isBreake keeps later blows from replaying the sound or logging the
    // break again.
    if (isBreake) return;
    if (auto* animator = GetComponent<eng::Animator>()) animator->SetEnabled(true);
    if (_audioSource) _audioSource->Play();
    isBreake = true;
    const eng::Vector3 p = transform().position();
    eng::EventLog::Record("cask_break", {{"x", p.x}, {"y", p.y}});
}

void Casks::DestroyThis() {
    // A second call while the object is already going would drop a second item.
    if (gameObject().IsDestroying()) return;
    if (ItemManager* items = ItemManager::share()) items->SpawnRandomItem(mTransform->position(), true);
    eng::Destroy(GetComponent<eng::Animator>());
    eng::Destroy(GetComponent<eng::BoxCollider2D>());
    eng::Destroy(&gameObject());
}

void Casks::ResetPos() {
    eng::Vector3 p = mTransform->position();
    const auto& kids = gameObject().children();
    auto* first = kids.empty() ? nullptr : kids.front()->GetComponent<eng::SpriteRenderer>();
    // Without children, or when the first child has no sprite renderer, the front row at -2.1 is
    // used.
    p.y = first && first->sortingLayerName == "BackGround" ? -0.8f : -2.1f;
    mTransform->SetPosition(p);
}

void Casks::RandPosX() {
    // The row is set first; x is then replaced by a random whole number while the new y is kept.
    ResetPos();
    eng::Vector3 p = mTransform->position();
    p.x = static_cast<float>(eng::Random::Range(0, 25));
    mTransform->SetPosition(p);
}
