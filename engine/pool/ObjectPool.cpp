/*
 * Routes spawn and release requests to one TemplatePool per template. Spawning looks the pool up
 * by template and creates it with the default settings if it is not there yet; releasing offers
 * the instance to the pools in turn until one accepts it. Each update passes the game time on, so
 * that due culling passes run.
 */
#include "engine/pool/ObjectPool.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
const auto reg = Register<ObjectPool>("ObjectPool");

// The aliasing constructor with an empty owner yields a non-null pointer that owns nothing and
// never deletes the template.
std::shared_ptr<const Prefab> Borrowed(const Prefab& p) {
    return std::shared_ptr<const Prefab>(std::shared_ptr<const Prefab>(), &p);
}
} // namespace

// Templates are told apart by address, so two equal copies get separate pools.
TemplatePool* ObjectPool::FindPool(const Prefab& prefab) const {
    for (const auto& p : pools_)
        if (&p->prefab() == &prefab) return p.get();
    return nullptr;
}

TemplatePool& ObjectPool::CreatePool(const Prefab& prefab, const PoolSettings& settings) {
    return CreatePool(Borrowed(prefab), settings);
}

TemplatePool& ObjectPool::CreatePool(std::shared_ptr<const Prefab> prefab, const PoolSettings& settings) {
    // An existing pool keeps its own settings; those passed here are ignored. The template is
    // dereferenced, so it must not be null.
    if (TemplatePool* existing = FindPool(*prefab)) {
        Log::Warning("ObjectPool \"" + name() + "\": template \"" + prefab->name + "\" has a pool already");
        return *existing;
    }
    pools_.push_back(std::make_unique<TemplatePool>(std::move(prefab), settings, gameObject()));
    pools_.back()->Preload();
    return *pools_.back();
}

TemplatePool& ObjectPool::PoolFor(std::shared_ptr<const Prefab> prefab) {
    // Looked up first because CreatePool warns when the pool already exists, which is the normal
    // case for repeated spawns.
    if (TemplatePool* existing = FindPool(*prefab)) return *existing;
    return CreatePool(std::move(prefab), defaults);
}

SceneObject* ObjectPool::Spawn(const Prefab& prefab, Vector3 position, Vector3 rotation,
                               SceneObject* parent) {
    return PoolFor(Borrowed(prefab)).Spawn(position, rotation, parent);
}

SceneObject* ObjectPool::Spawn(const std::shared_ptr<Prefab>& prefab, Vector3 position, Vector3 rotation,
                               SceneObject* parent) {
    if (!prefab) {
        Log::Error("ObjectPool \"" + name() + "\": Spawn without a template");
        return nullptr;
    }
    return PoolFor(prefab).Spawn(position, rotation, parent);
}

bool ObjectPool::Release(SceneObject* instance) {
    if (!instance) return false;
    for (auto& p : pools_)
        if (p->Release(instance)) return true;
    Log::Warning("ObjectPool \"" + name() + "\": \"" + instance->name +
                 "\" was not spawned here; not released");
    return false;
}

bool ObjectPool::IsSpawned(const SceneObject* instance) const {
    for (const auto& p : pools_)
        if (p->IsSpawned(instance)) return true;
    return false;
}

void ObjectPool::Update() {
    const float now = Time::time();
    for (auto& p : pools_)
        p->Cull(now);
}

} // namespace eng
