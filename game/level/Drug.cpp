/*
 * Lets a potion be collected through a trigger contact. Start switches the collider off and
 * schedules AddCollider, and an accepted contact then shows the flying image, raises onPicked,
 * destroys the potion and plays the sound. Update keeps the sprite's layer matched to its world y.
 */
#include "game/level/Drug.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/EventLog.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Tags.h"
#include "game/presentation/SoundEffects.h"
#include "game/presentation/Tips.h"

namespace {
const auto registration = eng::Register<Drug>("Drug")
                              .Field("id", &Drug::id)
                              .Field("addValue", &Drug::addValue)
                              .Field("sound", &Drug::sound)
                              .Op("AddCollider", &Drug::AddCollider);
}

void Drug::Start() {
    mTransform = &transform();
    _spriteRenderer = GetComponent<eng::SpriteRenderer>();
    if (_spriteRenderer) _sprite = _spriteRenderer->sprite;
    collider2D = GetComponent<eng::BoxCollider2D>();
    // Not collectable while it is still landing.
    if (collider2D) collider2D->SetEnabled(false);
    // The string names the Op registered above, so the two have to be renamed together.
    Invoke("AddCollider", kPickDelay);
}

void Drug::AddCollider() {
    if (collider2D) collider2D->SetEnabled(true);
}

void Drug::Update() {
    if (!_spriteRenderer) return;
    // Higher up counts as further back: y -0.5 gives BackGround, y -0.7 gives ForeGround.
    _spriteRenderer->sortingLayerName = mTransform->position().y >= kBackY ? "BackGround" : "ForeGround";
    _spriteRenderer->sortingOrder = 3;
}

void Drug::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!other.CompareTag(Tags::HeroLeg)) return;
    eng::SceneObject* potion = gameObject().parent() ? gameObject().parent() : &gameObject();
    // A potion already marked for destruction is ignored, so a second contact cannot raise
    // onPicked for it again.
    if (potion->IsDestroying()) return;
    const eng::Vector3 p = mTransform->position();
    eng::SceneObject* shop = eng::World::Get().Find(kShopButtonPath);
    Tips::DrawImage(_sprite, {p.x, p.y}, TweenType::ToTarget, shop ? &shop->transform() : nullptr);
    // Raised before Destroy, so listeners receive a Drug whose potion is not yet being destroyed.
    onPicked().Raise(*this);
    eng::EventLog::Record("pickup", {{"item", "drug"}, {"id", id}});
    eng::Destroy(potion);
    SoundEffects::Play(sound);
}

eng::Event<const Drug&>& Drug::onPicked() {
    static eng::Event<const Drug&> event;
    return event;
}
