/*
 * Filters trigger entries by the tag chosen in colliderType and reports matches twice: first to
 * code subscribers through CallBackEventHandle, with the actor, then to the bindings in
 * OnComepele, which get no argument.
 */
#include "game/actors/ColliderCallBack.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "game/actors/Actor.h"
#include "game/common/Tags.h"

namespace {
const auto colliderNames =
    eng::RegisterEnum<ColliderCallBack::ColliderObject>("ColliderCallBack.ColliderObject")
        .Value("Hreo", ColliderCallBack::ColliderObject::Hreo)
        .Value("HeroPick", ColliderCallBack::ColliderObject::HeroPick)
        .Value("Enemy", ColliderCallBack::ColliderObject::Enemy);
const auto registration = eng::Register<ColliderCallBack>("ColliderCallBack")
                              .Field("colliderType", &ColliderCallBack::colliderType)
                              .Field("OnComepele", &ColliderCallBack::OnComepele);
} // namespace

std::string_view ColliderCallBack::TagOf(ColliderObject o) {
    switch (o) {
    case ColliderObject::Hreo:
        return Tags::Hero;
    case ColliderObject::HeroPick:
        return Tags::HeroPick;
    case ColliderObject::Enemy:
        return Tags::Enemy;
    }
    // Reached only by a number outside the three named values.
    return {};
}

void ColliderCallBack::OnTriggerEnter2D(eng::Collider2D& other) {
    eng::SceneObject& go = other.gameObject();
    if (!go.CompareTag(TagOf(colliderType))) return;
    eng::SceneObject* owner = go.parent();
    // The tagged collider is expected on a child of the actor, so the parent is asked. Subscribers
    // must accept null, which they get when the collider has no parent.
    CallBackEventHandle.Raise(owner ? owner->GetComponent<Actor>() : nullptr);
    for (const eng::Binding& b : OnComepele)
        b.Invoke();
}
