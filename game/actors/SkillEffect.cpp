/*
 * Drives an effect object that may travel along x and hits what its trigger enters. A collider
 * with the observed tag leads to its parent's Actor, which takes an ordinary or heavy hit, after
 * which subscribers and bindings are told. Casks are handled separately and raise no event.
 */
#include "game/actors/SkillEffect.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/actors/Actor.h"
#include "game/common/Tags.h"

namespace {
const auto registration = eng::Register<SkillEffect>("SkillEffect")
                              .Field("obseverObject", &SkillEffect::obseverObject)
                              .Field("type", &SkillEffect::type)
                              .Field("driction", &SkillEffect::driction)
                              .Field("isTakeBigDamage", &SkillEffect::isTakeBigDamage)
                              .Field("isBreakInvicible", &SkillEffect::isBreakInvicible)
                              .Field("useDestroy", &SkillEffect::useDestroy)
                              .Field("speed", &SkillEffect::speed)
                              .Field("atkPoint", &SkillEffect::atkPoint)
                              .Field("event_comepele", &SkillEffect::event_comepele)
                              .Op("SetAtkPoint", &SkillEffect::SetAtkPoint)
                              .Op("SetDriction", &SkillEffect::SetDriction);

constexpr float kLifeTime = 5;
} // namespace

std::string_view SkillEffect::TagOf(ObseverObject o) {
    switch (o) {
    case ObseverObject::Hero:
        return Tags::Hero;
    case ObseverObject::Enemy:
        return Tags::Enemy;
    case ObseverObject::EnemyLeg:
        return Tags::EnemyLeg;
    case ObseverObject::HeroLeg:
        return Tags::HeroLeg;
    }
    return {};
}

bool SkillEffect::BreakCask(eng::SceneObject& cask) {
    // The cask itself is asked first; its parent gets the message only if that call returns false.
    if (cask.SendMessage(kBreakCask)) return true;
    return cask.parent() && cask.parent()->SendMessage(kBreakCask);
}

void SkillEffect::Awake() {
    mTransform = &transform();
}

void SkillEffect::Start() {
    // The delay counts from Start, whether or not the effect has hit anything by then.
    if (useDestroy) eng::Destroy(&gameObject(), kLifeTime);
}

void SkillEffect::Update() {
    if (type != EffectType::Move) return;
    const float step = eng::Time::deltaTime() * speed * static_cast<float>(ToSign(driction));
    // Scaling by frame time keeps the speed independent of frame rate; the sign of the facing
    // picks the direction.
    mTransform->Translate({step, 0, 0});
}

void SkillEffect::SetDriction(ActorDriction d) {
    driction = d;
    // The mirror multiplies, as the effects are authored facing right and flipped once.
    const eng::Vector3 s = transform().localScale;
    // Meant for one call per effect: a factor of -1 turns a scale of 1 into -1, and repeating it
    // would turn the picture back while driction stayed the same.
    transform().localScale = {static_cast<float>(ToSign(d)) * s.x, s.y, s.z};
}

void SkillEffect::OnTriggerEnter2D(eng::Collider2D& other) {
    eng::SceneObject& go = other.gameObject();
    if (go.CompareTag(TagOf(obseverObject))) {
        eng::SceneObject* owner = go.parent();
        Actor* actor = owner ? owner->GetComponent<Actor>() : nullptr;
        // Without an actor the touch counts as no hit, so the events below are not raised.
        if (!actor) return;
        if (isTakeBigDamage) {
            // Cleared before the hit so that TakeBigDamage runs with the flag off. An ordinary hit
            // leaves the flag alone.
            if (isBreakInvicible) actor->isInvicible = false;
            // The attacker passed on is this effect object, not whoever launched it.
            actor->TakeBigDamage(&gameObject(), atkPoint);
        } else {
            actor->TakeDamage(&gameObject(), atkPoint);
        }
        // Raised whatever the actor made of the hit, since the damage calls return nothing.
        OnTriggerEventHandle.Raise(&gameObject());
        for (const eng::Binding& b : event_comepele)
            b.Invoke();
    } else if (go.CompareTag(Tags::Casks)) {
        BreakCask(go);
    }
}
