/*
 * Deals atkPoint as big damage to an Actor whose tagged collider enters the blast's trigger. Start
 * picks the sprite's layer once from its world y, as the blast is not re-sorted later.
 */
#include "game/level/Explosion.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/Actor.h"
#include "game/common/Tags.h"

namespace {
const auto registration = eng::Register<Explosion>("Explosion").Field("atkPoint", &Explosion::atkPoint);
}

void Explosion::Awake() {
    mTransform = &transform();
    _spriteRenderer = GetComponent<eng::SpriteRenderer>();
}

void Explosion::Start() {
    if (_spriteRenderer)
        _spriteRenderer->sortingLayerName = mTransform->position().y > kBackY ? "BackGround" : "ForeGround";
}

void Explosion::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!other.CompareTag(Tags::Hero) && !other.CompareTag(Tags::Enemy)) return;
    // The Actor is looked up on the collider's parent, so a tagged collider without a parent takes
    // no damage.
    eng::SceneObject* owner = other.gameObject().parent();
    if (!owner) return;
    if (auto* actor = owner->GetComponent<Actor>()) actor->TakeBigDamage(&gameObject(), atkPoint);
}
