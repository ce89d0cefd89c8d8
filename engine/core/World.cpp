/*
 * Owns the scene objects and drives their components through each frame: fixed steps, update, late
 * update, then destruction. Handlers run through SafeCall, and flags on the component record which
 * of them have run. Objects built from data stay inactive until their whole tree exists, and
 * Activate then wakes them. Destroy just marks and queues; EndFrame runs the final handlers, and
 * CompactIfNeeded frees the memory after the lists have let go of it. Much of the code expects
 * handlers to create, switch or destroy objects while it is still looping.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Layers.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
// At 0.02 s a step, at most 0.16 s of scaled time is simulated in one frame.
constexpr int kMaxFixedStepsPerFrame = 8;
// Lets a sum that rounding left just short of a step still count as one.
constexpr float kFixedEpsilon = 1e-5f;

// Visits the parent before its children, and takes the child list after the parent's call, so
// children added by that call are visited too.
template <class F> void ForSubtree(SceneObject& o, F&& f) {
    f(o);
    auto children = o.children(); // callbacks may re-parent
    for (SceneObject* c : children)
        ForSubtree(*c, f);
}
} // namespace

World& World::Get() {
    static World world;
    return world;
}

int World::AddHooks(Hooks hooks) {
    int id = nextHookId_++;
    hooks_.emplace_back(id, std::move(hooks));
    return id;
}

void World::RemoveHooks(int id) {
    std::erase_if(hooks_, [id](const auto& h) { return h.first == id; });
}

// The World owns the object and the caller gets a plain pointer. It starts with its parent's
// active state, and no handler runs because it has no components yet.
SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
    SceneObject* o = objects_.back().get();
    o->order_ = ++nextObjectOrder_;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    o->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    return o;
}

void World::SafeCall(Component& c, void (Component::*handler)(), const char* what) {
    // The name is a function, so the string is put together only if Guard::Run asks for it.
    auto name = [&] { return (c.type() ? c.type()->name : std::string("component")) + "." + what; };
    Guard::Run(name, &c.gameObject(), [&] { (c.*handler)(); });
}

void World::Wake(Component& c) {
    // Set before the call, so that activation changes made inside Awake do not run it a second
    // time.
    c.awoken_ = true;
    if (!c.serviceOrder_) c.serviceOrder_ = ++nextServiceOrder_;
    SafeCall(c, &Component::Awake, "Awake");
}

// Gives a component its place in the service order ahead of Awake. Wake keeps a number that is
// already there.
void World::PublishService(Component& c) {
    if (!c.serviceOrder_ && !c.removed_) c.serviceOrder_ = ++nextServiceOrder_;
}

// Fills the new list from the existing objects in creation order, the same order IndexComponent
// keeps. The returned index stays valid, since Clear empties the lists without removing them.
size_t World::AddTypeList(bool (*matches)(const Component&)) {
    TypeListData list{matches, {}};
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (!c->removed_ && matches(*c)) list.live.push_back(c.get());
    typeLists_.push_back(std::move(list));
    return typeLists_.size() - 1;
}

void World::IndexComponent(Component& c) {
    c.order_ = ++nextComponentOrder_;
    ClassLists& cls = classLists_[std::type_index(typeid(c))];
    // The predicate is run once per class and list, so its answer has to depend on the class
    // alone. If a class has seen 5 lists and 2 more are added, its next component tests just those
    // 2.
    for (; cls.tested < typeLists_.size(); ++cls.tested)
        if (typeLists_[cls.tested].matches(c)) cls.lists.push_back(cls.tested);
    // Sorted by the age of the object, then by the order of attaching. A component added late to
    // object 2 goes between those of objects 1 and 4.
    auto before = [](const Component* a, const Component* b) {
        const uint64_t oa = a->object_->order_, ob = b->object_->order_;
        return oa != ob ? oa < ob : a->order_ < b->order_;
    };
    for (size_t id : cls.lists) {
        std::vector<Component*>& live = typeLists_[id].live;
        // Nearly always the newest object: the end of the list.
        if (live.empty() || before(live.back(), &c))
            live.push_back(&c);
        else
            live.insert(std::upper_bound(live.begin(), live.end(), &c, before), &c);
    }
}

void World::OnComponentAttached(Component& c) {
    IndexComponent(c);
    // Components join the lists even while inactive, as Dispatch checks the state at call time.
    // The bits spare a type the handlers it does not override.
    if (c.callbacks_ & kFixedUpdateBit) fixedList_.push_back(&c);
    if (c.callbacks_ & kUpdateBit) updateList_.push_back(&c);
    if (c.callbacks_ & kLateUpdateBit) lateList_.push_back(&c);
    SceneObject& o = c.gameObject();
    // For an object under construction or inactive, waking is left to RefreshActivation.
    if (o.constructing_ || !o.activeInHierarchy_) return;
    Wake(c);
    if (!c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
    // Tested again after Awake, which may have disabled or removed the component, switched the
    // object off or already brought about OnEnable.
    if (c.enabled_ && !c.enableCalled_ && !c.removed_ && o.activeInHierarchy_) {
        c.enableCalled_ = true;
        SafeCall(c, &Component::OnEnable, "OnEnable");
    }
}

// enableCalled_ keeps OnEnable and OnDisable in pairs, so setting the same state twice calls
// nothing. Before Awake the change is merely stored and is picked up on activation.
void World::OnComponentEnabledChanged(Component& c) {
    SceneObject& o = c.gameObject();
    if (!o.activeInHierarchy_ || !c.awoken_ || c.removed_) return;
    if (c.enabled_ && !c.enableCalled_) {
        c.enableCalled_ = true;
        SafeCall(c, &Component::OnEnable, "OnEnable");
    } else if (!c.enabled_ && c.enableCalled_) {
        c.enableCalled_ = false;
        SafeCall(c, &Component::OnDisable, "OnDisable");
    }
}

void World::OnActiveChanged(SceneObject& object) {
    RefreshActivation(object, object.parent_ ? object.parent_->activeInHierarchy_ : true);
}

// An object is active when it is built, switched on itself and under an active parent. Its own
// components are handled before its children, so parents wake first.
void World::RefreshActivation(SceneObject& o, bool parentActive) {
    bool now = !o.constructing_ && o.activeSelf_ && parentActive;
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        // Counts by index because a handler may add components and so move the vector's storage.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.removed_) continue;
            if (now) {
                if (!c.awoken_) Wake(c);
                if (!c.startQueued_) {
                    c.startQueued_ = true;
                    pendingStart_.push_back(&c);
                }
                if (c.enabled_ && !c.enableCalled_ && o.activeInHierarchy_) {
                    c.enableCalled_ = true;
                    SafeCall(c, &Component::OnEnable, "OnEnable");
                }
            } else if (c.enableCalled_) {
                c.enableCalled_ = false;
                SafeCall(c, &Component::OnDisable, "OnDisable");
            }
            // The nested switch has already dealt with the components and children, so going on
            // would work from an outdated state.
            if (o.activeInHierarchy_ != now) return; // a handler switched the object again
        }
    }
    // Children are visited even if this object did not change, since their own state may be out of
    // date. The copy guards against re-parenting by handlers.
    auto children = o.children_;
    for (SceneObject* child : children)
        RefreshActivation(*child, o.activeInHierarchy_);
}

// Creates the object, then its components with their fields, then its children, all while
// constructing_ holds back the handlers. The caller has to run the deferred work and call
// Activate.
SceneObject* World::Build(const ObjectDesc& desc, SceneObject* parent, LoadContext& ctx, bool asSceneRoot) {
    SceneObject* o = CreateObject(desc.name, parent);
    o->constructing_ = true;
    o->activeInHierarchy_ = false;
    o->tag = desc.tag;
    int layer = Layers::NameToLayer(desc.layer);
    // Saved and put back at the end, so errors in a later sibling are not reported under this
    // object. Nested names join up, as in "Hero/body/arm".
    LoadContext::Location saved = ctx.location;
    std::string parentPath = saved.object;
    ctx.location.object = parentPath.empty() ? desc.name : parentPath + "/" + desc.name;
    ctx.location.component.clear();
    ctx.location.field.clear();
    if (!desc.sourceFile.empty()) ctx.location.file = desc.sourceFile;
    if (layer < 0) ctx.Fail("unknown layer \"" + desc.layer + "\"");
    // An unknown layer is negative and falls back to layer 0.
    o->layer = std::max(layer, 0);
    o->activeSelf_ = desc.active;
    o->transform().localPosition = desc.position;
    o->transform().localEulerAngles = desc.rotation;
    o->transform().localScale = desc.scale;

    LoadContext::Scope savedScope = ctx.scope;
    // References inside a prefab are scoped to its own root; the outer scope returns once this
    // subtree is done.
    if (desc.prefabRoot) ctx.scope = {o, desc.prefabRootName, nullptr};
    (void)asSceneRoot;

    for (const ComponentDesc& cd : desc.components) {
        ctx.location.component = cd.type;
        ctx.location.field.clear();
        const TypeInfo* type = TypeRegistry::Find(cd.type);
        if (!type) {
            ctx.Fail("unknown component type");
            continue;
        }
        if (!type->create) {
            ctx.Fail("component type cannot be created from data");
            continue;
        }
        auto comp = type->create();
        comp->type_ = type;
        comp->callbacks_ = type->callbackMask;
        comp->enabled_ = cd.enabled;
        comp->object_ = o;
        Component* raw = comp.get();
        o->components_.push_back(std::move(comp));
        // The object is still under construction, so this just enters the component into the
        // lists. Awake comes later and sees the fields already set.
        OnComponentAttached(*raw);
        for (const auto& [field, value] : cd.fields) {
            ctx.location.field = field;
            const FieldInfo* info = type->FindField(field);
            if (!info) {
                ctx.Fail("unknown field");
                continue;
            }
            try {
                info->set(*raw, value, ctx);
            } catch (const std::exception& e) {
                // A value that cannot be read is reported with the current location, instead of
                // the exception leaving Build.
                ctx.Fail(e.what());
            }
        }
    }
    ctx.location.component.clear();
    ctx.location.field.clear();
    for (const ObjectDesc& child : desc.children)
        Build(child, o, ctx);
    ctx.scope = savedScope;
    ctx.location = saved;
    return o;
}

void World::Activate(SceneObject* root) {
    if (!root) return;
    // The whole subtree is released first, because RefreshActivation treats an object under
    // construction as inactive and would pass over it.
    ForSubtree(*root, [](SceneObject& o) { o.constructing_ = false; });
    OnActiveChanged(*root);
}

SceneObject* World::Instantiate(const Prefab& prefab, Vector3 position, Vector3 rotation,
                                SceneObject* parent) {
    LoadContext ctx(prefab.path);
    SceneObject* root = Build(prefab.root, parent, ctx);
    // Deferred work needs the complete tree and has to finish before Activate lets Awake run.
    ctx.RunDeferred();
    // Position and rotation are world values and replace those of the prefab's root. Of the
    // rotation, just z is used.
    root->transform().SetPosition(position);
    root->transform().SetRotationZ(rotation.z);
    Activate(root);
    return root;
}

void World::Destroy(SceneObject* object, float delay) {
    if (!object || object->destroying_) return;
    if (delay > 0) {
        // Measured in scaled time: a delay of 0.5 asked for at 10 falls due in the first EndFrame
        // at 10.5 or later. The Ref lets the entry lapse if the object goes earlier.
        delayedDestroys_.push_back({Ref<SceneObject>(object), Time::time() + delay});
        return;
    }
    // Marking the subtree at once hides it from the Find methods, although its components keep
    // running until EndFrame.
    ForSubtree(*object, [](SceneObject& o) { o.destroying_ = true; });
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->removed_) return;
    componentDestroyQueue_.push_back(component);
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // The mark goes on the root, because UnloadSceneObjects looks at roots and takes their
    // subtrees along.
    SceneObject* r = object->root();
    r->persistent_ = true;
}

// A plain name matches an active object at whatever depth, oldest first. With a slash the first
// step has to be a root, and if the rest is missing there, the next root of that name is tried.
SceneObject* World::Find(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto& o : objects_) {
        if (o->destroying_ || !o->activeInHierarchy_ || o->name != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (o->parent_) continue;
        Transform* t = o->transform().Find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroying_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroying_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> World::RootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroying_) out.push_back(o.get());
    return out;
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> waiting;
    // Start may create components that queue more; take the list in rounds.
    while (!pendingStart_.empty()) {
        std::vector<Component*> round;
        round.swap(pendingStart_);
        for (Component* c : round) {
            if (c->removed_ || c->started_) continue;
            if (!c->isActiveAndEnabled()) {
                // Inactive or disabled components keep their place and are tried again at the next
                // call.
                waiting.push_back(c);
                continue;
            }
            c->started_ = true;
            SafeCall(*c, &Component::Start, "Start");
        }
    }
    // The loop ends with an empty list, so this assignment overwrites nothing.
    pendingStart_ = std::move(waiting);
}

void World::Dispatch(const std::vector<Component*>& list, void (Component::*handler)(), const char* what) {
    // Index loop: handlers may add components (they join the list, unstarted).
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // Removed components stay in the list until it is compacted, so they are skipped here, as
        // are those whose Start has not run.
        if (c->removed_ || !c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
        SafeCall(*c, handler, what);
    }
}

void World::BeginFrame(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    ++frame_;
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].second.beforeFrame) hooks_[i].second.beforeFrame();
}

void World::RunFixedSteps() {
    RunStarts();
    // Read outside a fixed step, where deltaTime is the scaled frame time. A frame of 0.05 s runs
    // two steps and carries 0.01 s over.
    fixedAccumulator_ += Time::deltaTime();
    int steps = 0;
    while (fixedAccumulator_ + kFixedEpsilon >= Time::kFixedDeltaTime) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        if (++steps > kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0; // too far behind: drop the rest rather than spiral
            break;
        }
        Time::SetInFixedStep(true);
        Dispatch(fixedList_, &Component::FixedUpdate, "FixedUpdate");
        for (size_t i = 0; i < hooks_.size(); ++i)
            if (hooks_[i].second.afterFixedUpdate) hooks_[i].second.afterFixedUpdate();
        Time::SetInFixedStep(false);
    }
    // The tolerance can let a step start slightly early and leave a tiny negative rest.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void World::RunUpdate() {
    // Catches components created during the fixed steps, so that their Start comes before their
    // first Update.
    RunStarts();
    Dispatch(updateList_, &Component::Update, "Update");
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].second.afterUpdate) hooks_[i].second.afterUpdate();
    scheduler_.RunTimedCalls();
    scheduler_.RunRoutines();
}

// No starts are run here, so a component made during Update gets its first LateUpdate in a later
// frame.
void World::RunLateUpdate() {
    Dispatch(lateList_, &Component::LateUpdate, "LateUpdate");
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].second.afterLateUpdate) hooks_[i].second.afterLateUpdate();
}

void World::RemoveComponentNow(Component& c) {
    if (c.removed_) return;
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        SafeCall(c, &Component::OnDisable, "OnDisable");
    }
    // OnDestroy goes to components that were awake; one that never woke leaves without a call.
    if (c.awoken_) SafeCall(c, &Component::OnDestroy, "OnDestroy");
    c.removed_ = true;
    // Cancelled after the handlers, so calls or routines they began for this component are dropped
    // as well.
    scheduler_.CancelTimedCalls(c);
    scheduler_.StopRoutines(c);
    dispatchDirty_ = true;
}

// Ends a subtree in passes: OnDisable throughout, then OnDestroy throughout, then the links and
// lives. While handlers run, references into the subtree therefore still resolve. Memory is freed
// later, by CompactIfNeeded.
void World::DestroyNow(SceneObject& object) {
    std::vector<SceneObject*> subtree;
    ForSubtree(object, [&](SceneObject& o) {
        o.destroying_ = true;
        subtree.push_back(&o);
    });
    for (SceneObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.enableCalled_) {
                c.enableCalled_ = false;
                SafeCall(c, &Component::OnDisable, "OnDisable");
            }
        }
        o->activeInHierarchy_ = false;
    }
    for (SceneObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i)
            RemoveComponentNow(*o->components_[i]);
    if (object.parent_) std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
    for (SceneObject* o : subtree) {
        o->life_.reset();
        for (auto& c : o->components_)
            c->life_.reset();
    }
    dispatchDirty_ = true;
}

void World::CompactIfNeeded() {
    if (!dispatchDirty_) return;
    dispatchDirty_ = false;
    auto removed = [](Component* c) { return c->removed_; };
    // Lists of raw pointers are cleaned before their components are freed; the other way round,
    // these tests would read freed memory.
    std::erase_if(fixedList_, removed);
    std::erase_if(updateList_, removed);
    std::erase_if(lateList_, removed);
    std::erase_if(pendingStart_, [](Component* c) { return c->removed_; });
    // Before anything is freed: a component of an object that has gone goes with it.
    for (TypeListData& list : typeLists_)
        std::erase_if(list.live, [](Component* c) { return c->removed_ || !c->object_->life_; });
    // Removed components of living objects go (a gone object takes all of its own with it),
    // then the objects whose life has ended.
    for (SceneObject* o : lostComponents_)
        if (o->life_)
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->removed_; });
    lostComponents_.clear();
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->life_; });
}

void World::EndFrame() {
    if (!delayedDestroys_.empty()) {
        const float now = Time::time();
        // Gathered first and destroyed afterwards, so the list is not worked on from inside its
        // own erase.
        std::vector<SceneObject*> due;
        std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
            if (!d.object) return true;
            if (d.due > now) return false;
            due.push_back(d.object.get());
            return true;
        });
        for (SceneObject* o : due)
            Destroy(o);
    }
    // OnDestroy may destroy more; run until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            RemoveComponentNow(*c);
            c->life_.reset();
            // Remembered so that compaction visits just the objects that lost a component.
            lostComponents_.push_back(c->object_);
        }
        std::vector<SceneObject*> queue;
        queue.swap(destroyQueue_);
        // One queued object may lie inside another. Once the outer one is destroyed, the inner Ref
        // reads as missing and is passed over.
        std::vector<Ref<SceneObject>> refs(queue.begin(), queue.end());
        for (auto& r : refs)
            if (SceneObject* o = r.get()) DestroyNow(*o);
    }
    CompactIfNeeded();
    // Scene changes happen here, once the frame's destruction is done.
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].second.endOfFrame) hooks_[i].second.endOfFrame();
}

// Runs one complete frame. The order carries meaning: time moves before anything reads it, and
// destruction follows the last handlers.
void World::Step(float unscaledDelta) {
    BeginFrame(unscaledDelta);
    RunFixedSteps();
    RunUpdate();
    RunLateUpdate();
    EndFrame();
}

void World::UnloadSceneObjects() {
    // Collected beforehand, because OnDestroy handlers may create objects and change objects_
    // during the loop.
    std::vector<Ref<SceneObject>> roots;
    for (auto& o : objects_)
        if (!o->parent_ && !o->persistent_) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (SceneObject* o = r.get()) DestroyNow(*o);
    CompactIfNeeded();
}

// Ends persistent objects too and empties the queues, the scheduler and the frame counters. Hooks
// and type list indices survive, so their holders need not register again.
void World::Clear() {
    std::vector<Ref<SceneObject>> roots;
    for (auto& o : objects_)
        if (!o->parent_) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (SceneObject* o = r.get()) DestroyNow(*o);
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayedDestroys_.clear();
    dispatchDirty_ = true;
    CompactIfNeeded();
    // Also drops objects that handlers created during the teardown; these get no OnDestroy.
    objects_.clear();
    fixedList_.clear();
    updateList_.clear();
    lateList_.clear();
    pendingStart_.clear();
    for (TypeListData& list : typeLists_)
        list.live.clear();
    scheduler_.Clear();
    fixedAccumulator_ = 0;
    frame_ = 0;
}

} // namespace eng
