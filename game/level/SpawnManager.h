/*
 * Declares the component through which pickups are registered for pooling and then spawned.
 * InitShare publishes an instance as the service that share looks up, so it has to run before
 * others rely on share.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/core/World.h"

namespace eng {
class ObjectPool;
}

// A thin front to the pickups' object pool.
class SpawnManager : public eng::Component {
public:
    static SpawnManager* share() { return eng::World::Service<SpawnManager>(); }

    // Filled from scene data through the registered field; while it is null, no prefab is pooled
    // or spawned.
    eng::Ref<eng::ObjectPool> myPool;

    void InitShare() { eng::World::Get().PublishService(*this); }
    void Init(const std::vector<std::shared_ptr<eng::Prefab>>& templates);
    void Init(const std::shared_ptr<eng::Prefab>& prefab);
    eng::SceneObject* SpawnOne(const std::shared_ptr<eng::Prefab>& prefab);
    eng::SceneObject* SpawnOne(const std::shared_ptr<eng::Prefab>& prefab, eng::Vector3 position,
                               eng::Vector3 rotation);
};
