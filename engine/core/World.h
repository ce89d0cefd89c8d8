#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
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
    // Live components of a type (derived types included), in the order of their objects'
    // creation and then of their place on the object. Reads the type's own list, so the
    // cost is the components of that type, not the size of the world.
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : typeLists_[TypeList<T>()].live)
            if (Counts(*c, includeInactive)) out.push_back(Cast<T>(c));
        return out;
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : typeLists_[TypeList<T>()].live)
            if (Counts(*c, includeInactive)) return Cast<T>(c);
        return nullptr;
    }
    // The one live component of a type, in the open scene or surviving from an earlier one:
    // it has woken (or was published before waking) and its OnDestroy has not run. Before
    // that, and after, there is none. Of several, the first to wake stays the one, so a
    // duplicate does not take over from the component the others already use.
    template <class T> static T* Service() {
        Component* best = nullptr;
        for (Component* c : Get().typeLists_[TypeList<T>()].live)
            if (c->serviceOrder_ && !c->removed_ && (!best || c->serviceOrder_ < best->serviceOrder_))
                best = c;
        return best ? Cast<T>(best) : nullptr;
    }
    // Makes a component the service of its types before it wakes (a manager that hands out
    // its neighbours during its own Awake). Waking later keeps its place.
    void PublishService(Component& c);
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

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    World() = default;
    void OnComponentAttached(Component& c);
    void OnActiveChanged(SceneObject& object);
    void OnComponentEnabledChanged(Component& c);
    void SafeCall(Component& c, void (Component::*handler)(), const char* what);
    void Wake(Component& c);

    // One list per type that has been looked up, kept as components attach and compacted
    // with the world. A new type's list starts from one scan of the world; after that each
    // component's class is matched against each list once, on the first attach of its class.
    struct TypeListData {
        bool (*matches)(const Component&);
        std::vector<Component*> live; // by (object order, component order)
    };
    struct ClassLists {
        size_t tested = 0;         // lists this class has been matched against
        std::vector<size_t> lists; // those it belongs to
    };
    template <class T> static size_t TypeList() {
        static const size_t id =
            Get().AddTypeList([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        return id;
    }
    template <class T> static T* Cast(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    static bool Counts(const Component& c, bool includeInactive) {
        const SceneObject& o = *c.object_;
        return !c.removed_ && !o.destroying_ && (includeInactive || o.activeInHierarchy_);
    }
    size_t AddTypeList(bool (*matches)(const Component&));
    void IndexComponent(Component& c);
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
    // Objects that lost a component and live on: only their lists need compacting.
    std::vector<SceneObject*> lostComponents_;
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
    std::vector<TypeListData> typeLists_;
    std::unordered_map<std::type_index, ClassLists> classLists_;
    uint64_t nextObjectOrder_ = 0;
    uint64_t nextComponentOrder_ = 0;
    uint64_t nextServiceOrder_ = 0;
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
