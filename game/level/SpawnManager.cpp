/*
 * Gives each pickup prefab one pool with shared settings and hands out instances from it. Init
 * registers prefabs, and the SpawnOne overloads then draw from the same myPool. Without a pool or
 * a prefab, Init does nothing and SpawnOne returns null, so callers must check the result.
 */
#include "game/level/SpawnManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolSettings.h"

namespace {
const auto registration = eng::Register<SpawnManager>("SpawnManager")
                              .Field("myPool", &SpawnManager::myPool)
                              .Op("InitShare", &SpawnManager::InitShare);

eng::PoolSettings PickupPool() {
    eng::PoolSettings s;
    s.preloadAmount = 2;
    // No limit amount is set here, so the one in force is whatever PoolSettings starts with.
    s.limitInstances = true;
    s.limitFIFO = false;
    s.cullDespawned = true;
    s.cullAbove = 10;
    s.cullDelay = 5;
    s.cullMaxPerPass = 5;
    return s;
}
} // namespace

void SpawnManager::Init(const std::vector<std::shared_ptr<eng::Prefab>>& templates) {
    for (const auto& t : templates)
        Init(t);
}

void SpawnManager::Init(const std::shared_ptr<eng::Prefab>& prefab) {
    // The FindPool test makes repeated calls harmless: a prefab listed twice still gets a single
    // pool.
    if (!myPool || !prefab || myPool->FindPool(*prefab)) return;
    myPool->CreatePool(prefab, PickupPool());
}

eng::SceneObject* SpawnManager::SpawnOne(const std::shared_ptr<eng::Prefab>& prefab) {
    if (!myPool || !prefab) return nullptr;
    return myPool->Spawn(*prefab);
}

eng::SceneObject* SpawnManager::SpawnOne(const std::shared_ptr<eng::Prefab>& prefab, eng::Vector3 position,
                                         eng::Vector3 rotation) {
    if (!myPool || !prefab) return nullptr;
    return myPool->Spawn(prefab, position, rotation);
}
