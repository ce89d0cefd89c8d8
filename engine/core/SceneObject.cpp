/*
 * Holds the parts of a scene node that need the full Component and World types. Each change is
 * stored on the node first and then reported to the world, so the world's handlers see the new
 * state.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace eng {

SceneObject::SceneObject(World& world, std::string n) : name(std::move(n)), world_(world) {}

SceneObject::~SceneObject() = default;

// A node counts as persistent when it or any ancestor carries the flag.
bool SceneObject::IsPersistent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->persistent_) return true;
    return false;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.OnActiveChanged(*this);
}

bool SceneObject::IsRemoved(const Component& c) {
    return c.removed_;
}
void SceneObject::SetCallbackMask(Component& c, uint8_t mask) {
    c.callbacks_ = mask;
}

void SceneObject::Attach(std::unique_ptr<Component> c, const std::type_info& type) {
    c->object_ = this;
    // A type set earlier is kept. SendMessage passes over components whose type is still null.
    if (!c->type_) c->type_ = TypeRegistry::Find(std::type_index(type));
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_.OnComponentAttached(ref);
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    auto c = type.create();
    // Type, mask and owner must be in place before OnComponentAttached, which receives the
    // component as ready.
    c->type_ = &type;
    c->callbacks_ = type.callbackMask;
    Component* raw = c.get();
    c->object_ = this;
    components_.push_back(std::move(c));
    world_.OnComponentAttached(*raw);
    return raw;
}

bool SceneObject::SendMessage(std::string_view operation, const OpArg& arg) {
    bool any = false;
    // Index loop: an operation may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The pointer stays good if the list grows during the call, since the components
        // themselves do not move.
        Component* c = components_[i].get();
        if (c->removed_ || !c->type_) continue;
        if (const OperationInfo* op = c->type_->FindOperation(operation)) {
            any = true;
            auto name = [&] { return c->type_->name + "." + std::string(operation); };
            Guard::Run(name, this, [&] { op->call(*c, arg); });
        }
    }
    return any;
}

} // namespace eng
