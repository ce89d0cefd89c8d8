/*
 * Keeps the instances of one template in two lists, spawned and released, and moves them between
 * the two instead of building new ones. Spawning takes from the released list and builds only when
 * that is empty, within the optional limit. Releasing switches the instance off, parks it under
 * the holder and may start the timer after which culling destroys surplus released instances.
 */
#include "engine/pool/TemplatePool.h"

#include <algorithm>
#include <string>

#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng {
namespace {
bool Usable(const Ref<SceneObject>& r) {
    return r && !r->IsDestroying();
}
} // namespace

TemplatePool::TemplatePool(std::shared_ptr<const Prefab> prefab, PoolSettings settings, SceneObject& holder)
    : prefab_(std::move(prefab)), settings_(settings), holder_(holder) {}

// Instances can be destroyed from outside the pool, so dead or dying references are dropped before
// the lists are counted or reused.
void TemplatePool::Prune() {
    std::erase_if(spawned_, [](const Ref<SceneObject>& r) { return !Usable(r); });
    std::erase_if(released_, [](const Ref<SceneObject>& r) { return !Usable(r); });
}

int TemplatePool::spawnedCount() {
    Prune();
    return static_cast<int>(spawned_.size());
}

int TemplatePool::releasedCount() {
    Prune();
    return static_cast<int>(released_.size());
}

bool TemplatePool::IsSpawned(const SceneObject* instance) const {
    return instance && std::any_of(spawned_.begin(), spawned_.end(),
                                   [&](const Ref<SceneObject>& r) { return r.get() == instance; });
}

void TemplatePool::Preload() {
    Prune();
    int want = settings_.preloadAmount;
    if (settings_.limitInstances) want = std::min(want, settings_.limitAmount);
    World& world = World::Get();
    // Counts what already exists, so a second call only tops up. With preloadAmount 10 and a limit
    // of 4, four are built.
    for (int n = totalCount(); n < want; ++n) {
        // Built switched off: Awake waits for the first spawn.
        LoadContext ctx(prefab_->path);
        SceneObject* o = world.Build(prefab_->root, &holder_, ctx);
        ctx.RunDeferred();
        o->SetActive(false);
        world.Activate(o);
        released_.emplace_back(o);
    }
}

SceneObject* TemplatePool::Spawn(Vector3 position, Vector3 rotation, SceneObject* parent) {
    Prune();
    if (released_.empty() && settings_.limitInstances && totalCount() >= settings_.limitAmount) {
        // The empty check covers a limit of 0, where there is no oldest instance to take back.
        if (!settings_.limitFIFO || spawned_.empty()) {
            if (!warnedLimit_) {
                warnedLimit_ = true;
                Log::Warning("ObjectPool: template \"" + prefab_->name + "\" is at its limit of " +
                             std::to_string(settings_.limitAmount) + " instances; nothing spawned");
            }
            return nullptr;
        }
        // Puts the oldest instance on the released list, from which the code below takes it
        // straight away.
        Release(spawned_.front().get());
    }
    if (released_.empty()) {
        SceneObject* o = World::Get().Instantiate(*prefab_, position, rotation, parent);
        spawned_.emplace_back(o);
        return o;
    }
    // The newest released instance is reused first, while culling starts at the oldest.
    SceneObject* o = released_.back().get();
    released_.pop_back();
    o->transform().SetParent(parent ? &parent->transform() : nullptr, false);
    o->transform().SetPosition(position);
    o->transform().SetRotationZ(rotation.z);
    // Listed before it is switched on, so code that runs on enabling already finds it spawned.
    spawned_.emplace_back(o);
    o->SetActive(true);
    return o;
}

bool TemplatePool::Release(SceneObject* instance) {
    auto it = std::find_if(spawned_.begin(), spawned_.end(),
                           [&](const Ref<SceneObject>& r) { return r.get() == instance; });
    if (!instance || it == spawned_.end()) return false;
    spawned_.erase(it);
    instance->SetActive(false);
    instance->transform().SetParent(&holder_.transform());
    released_.emplace_back(instance);
    ScheduleCull(Time::time());
    return true;
}

void TemplatePool::ScheduleCull(float now) {
    // A negative cullDue_ means no pass is pending; further releases do not push back one that is.
    if (settings_.cullDespawned && cullDue_ < 0 && totalCount() > settings_.cullAbove && !released_.empty())
        cullDue_ = now + settings_.cullDelay;
}

void TemplatePool::Cull(float now) {
    if (cullDue_ < 0 || now < cullDue_) return;
    cullDue_ = -1;
    Prune();
    // With cullAbove 50, cullMaxPerPass 5 and 58 instances, of which 10 are released, this pass
    // leaves 53 and the next, cullDelay later, leaves 50.
    for (int culled = 0;
         culled < settings_.cullMaxPerPass && !released_.empty() && totalCount() > settings_.cullAbove;
         ++culled) {
        World::Get().Destroy(released_.front().get());
        released_.erase(released_.begin());
    }
    ScheduleCull(now);
}

} // namespace eng
