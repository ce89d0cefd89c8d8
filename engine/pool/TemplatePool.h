#pragma once

#include <memory>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector3.h"
#include "engine/pool/PoolSettings.h"

namespace eng {

// The instances of one template: those out in the scene and those released and waiting,
// kept inactive under the pool's object.
class TemplatePool {
public:
    TemplatePool(std::shared_ptr<const Prefab> prefab, PoolSettings settings, SceneObject& holder);

    const Prefab& prefab() const { return *prefab_; }
    const PoolSettings& settings() const { return settings_; }

    // A released instance placed and switched on again, else a new one; null at the limit.
    SceneObject* Spawn(Vector3 position, Vector3 rotation, SceneObject* parent);
    // Switches a spawned instance off and keeps it; false when it is not out from here.
    bool Release(SceneObject* instance);
    bool IsSpawned(const SceneObject* instance) const;
    void Preload();
    // Runs a culling pass when one is due.
    void Cull(float now);

    int spawnedCount();
    int releasedCount();
    int totalCount() { return spawnedCount() + releasedCount(); }

private:
    void Prune();
    void ScheduleCull(float now);

    std::shared_ptr<const Prefab> prefab_;
    PoolSettings settings_;
    SceneObject& holder_;
    std::vector<Ref<SceneObject>> spawned_;  // oldest first
    std::vector<Ref<SceneObject>> released_; // oldest first
    float cullDue_ = -1;
    bool warnedLimit_ = false;
};

} // namespace eng
