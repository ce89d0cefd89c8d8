#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectDesc.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Vector3.h"

namespace eng {

class Prefab;
class LoadContext;

// Owns every scene object and runs the frame: starts, fixed steps, updates, timed calls
// and routines, late updates, then deferred destruction and scene changes.
class World {
public:
    static World& Get();

    // Hooks for engine systems (physics, input, animation, rendering...).
    struct Hooks {
        std::function<void()> beforeFrame;      // after the clock moves, before anything runs
        std::function<void()> afterFixedUpdate; // physics step and trigger callbacks
        std::function<void()> afterUpdate;      // before timed calls (animation, tweens)
        std::function<void()> afterLateUpdate;
        std::function<void()> endOfFrame; // after deferred destruction (scene changes)
    };
    int AddHooks(Hooks hooks);
    void RemoveHooks(int id);

    // Creates an active root object; components added later wake at once.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Builds a copy of the template, wakes it, and places it (world position, z rotation).
    SceneObject* Instantiate(const Prefab& prefab, Vector3 position, Vector3 rotation = {},
                             SceneObject* parent = nullptr);
    SceneObject* Instantiate(const Prefab& prefab) {
        return Instantiate(prefab, prefab.root.position, prefab.root.rotation);
    }
    // Builds a description tree without waking it; references resolve in ctx's scope.
    SceneObject* Build(const ObjectDesc& desc, SceneObject* parent, LoadContext& ctx,
                       bool asSceneRoot = false);
    // Wakes a built tree: Awake and OnEnable of everything active in it.
    void Activate(SceneObject* root);

    void Destroy(SceneObject* object, float delay = 0);
    void Destroy(Component* component);
    void DontDestroyOnLoad(SceneObject* object);

    SceneObject* Find(std::string_view nameOrPath) const; // active objects only
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    std::vector<SceneObject*> RootObjects() const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->destroying_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (auto& c : o->components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) out.push_back(t);
        }
        return out;
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroying_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (auto& c : o->components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) return t;
        }
        return nullptr;
    }
    size_t ObjectCount() const { return objects_.size(); }

    // One frame of `unscaledDelta` real seconds.
    void Step(float unscaledDelta);
    // The phases of Step, for hosts that interleave their own work.
    void BeginFrame(float unscaledDelta);
    void RunFixedSteps();
    void RunUpdate();
    void RunLateUpdate();
    void EndFrame();

    // Destroys every object not marked to survive scene loads, at once.
    void UnloadSceneObjects();
    // Everything goes: objects, hooks' state stays. For tests and shutdown.
    void Clear();

    Scheduler& scheduler() { return scheduler_; }
    int64_t frame() const { return frame_; }

    // Engine internals used by SceneObject and Component.
    void OnComponentAttached(Component& c);
    void OnActiveChanged(SceneObject& object);
    void OnComponentEnabledChanged(Component& c);
    void SafeCall(Component& c, void (Component::*handler)(), const char* what);

private:
    World() = default;
    void RefreshActivation(SceneObject& object, bool parentActive);
    void RunStarts();
    void DestroyNow(SceneObject& object);
    void RemoveComponentNow(Component& c);
    void Dispatch(const std::vector<Component*>& list, void (Component::*handler)(), const char* what);
    void CompactIfNeeded();

    std::vector<std::unique_ptr<SceneObject>> objects_;
    // Creation order, one list per handler; removed components are skipped until compaction.
    std::vector<Component*> fixedList_, updateList_, lateList_;
    std::vector<Component*> pendingStart_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    struct DelayedDestroy {
        Ref<SceneObject> object;
        float due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::pair<int, Hooks>> hooks_;
    int nextHookId_ = 1;
    float fixedAccumulator_ = 0;
    bool dispatchDirty_ = false;
    int64_t frame_ = 0;
    Scheduler scheduler_;
};

// Shorthands for game code.
inline SceneObject* Instantiate(const Prefab& p, Vector3 pos, Vector3 rot = {},
                                SceneObject* parent = nullptr) {
    return World::Get().Instantiate(p, pos, rot, parent);
}
inline void Destroy(SceneObject* o, float delay = 0) {
    if (o) World::Get().Destroy(o, delay);
}
inline void Destroy(Component* c) {
    if (c) World::Get().Destroy(c);
}

} // namespace eng
