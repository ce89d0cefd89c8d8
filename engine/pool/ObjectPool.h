#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vector3.h"
#include "engine/pool/PoolSettings.h"
#include "engine/pool/TemplatePool.h"

namespace eng {

// Spawns instances of templates and takes them back for reuse. A template gets its own
// pool on first spawn (with `defaults`) or through CreatePool. Released instances are
// inactive and get no updates; a respawned one gets OnEnable again, not Awake.
class ObjectPool : public Component {
public:
    PoolSettings defaults;

    // The template must outlive the pool when passed by reference.
    TemplatePool& CreatePool(const Prefab& prefab, const PoolSettings& settings);
    TemplatePool& CreatePool(std::shared_ptr<const Prefab> prefab, const PoolSettings& settings);
    TemplatePool* FindPool(const Prefab& prefab) const;

    SceneObject* Spawn(const Prefab& prefab) {
        return Spawn(prefab, prefab.root.position, prefab.root.rotation);
    }
    SceneObject* Spawn(const Prefab& prefab, Vector3 position, Vector3 rotation = {},
                       SceneObject* parent = nullptr);
    SceneObject* Spawn(const std::shared_ptr<Prefab>& prefab, Vector3 position, Vector3 rotation = {},
                       SceneObject* parent = nullptr);
    bool Release(SceneObject* instance);
    bool IsSpawned(const SceneObject* instance) const;

    void Update() override;

private:
    TemplatePool& PoolFor(std::shared_ptr<const Prefab> prefab);

    std::vector<std::unique_ptr<TemplatePool>> pools_;
};

} // namespace eng
