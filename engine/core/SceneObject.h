/*
 * Declares the scene node and the typed ways to add and find its components. Adding goes through
 * Attach, which hands the component to this node and then tells the world. Lookups walk the
 * component list with dynamic_cast, so asking for a base class also finds derived ones, and they
 * pass over components marked as removed. Parent and child links are plain pointers, while
 * components are owned by their node.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/OpArg.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {

class Component;
class World;
// Only declared here; its definition must be visible wherever AddComponent<T> is instantiated.
template <class T> constexpr uint8_t CallbackMaskOf();
struct TypeInfo;

// A node of a scene: name, tag, layer, active flag, parent and ordered children,
// a transform, and components in a fixed order. Created and owned by the World.
class SceneObject {
public:
    // Not copyable: transform_ is bound to this very object, and other nodes hold pointers to it.
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroying() const { return destroying_; }
    bool IsPersistent() const;

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* root();

    // Components
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // Set before Attach, because Attach reports the component to the world, which should find
        // the mask filled in.
        SetCallbackMask(*raw, CallbackMaskOf<T>());
        Attach(std::move(c), typeid(T));
        return raw;
    }
    Component* AddComponent(const TypeInfo& type);

    template <class T> T* GetComponent() const {
        // Returns the first match in component order, or null. The node's active state plays no
        // part.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(*c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(*c)) out.push_back(t);
        return out;
    }
    // Depth first, starting with this node. Inactive nodes are skipped unless includeInactive is
    // set, though their children are still visited.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) {
        if (includeInactive || activeInHierarchy_)
            if (T* t = GetComponent<T>()) return t;
        for (SceneObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Starts at this node, not at its parent, and looks at inactive nodes too.
    template <class T> T* GetComponentInParent() {
        for (SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component of this object whose type has it.
    // Returns whether any component had it.
    bool SendMessage(std::string_view operation, const OpArg& arg = {});

    const LifeToken& Life() const { return life_; }
    World& world() const { return world_; }

private:
    friend class World;
    friend class Transform;
    SceneObject(World& world, std::string name);

    void Attach(std::unique_ptr<Component> c, const std::type_info& type);
    static bool IsRemoved(const Component& c);
    static void SetCallbackMask(Component& c, uint8_t mask);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (includeInactive || activeInHierarchy_)
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(*c)) out.push_back(t);
        for (SceneObject* child : children_)
            child->CollectInChildren(out, includeInactive);
    }

    World& world_;
    Transform transform_{*this};
    bool activeSelf_ = true;
    // Starts false although activeSelf_ starts true: a new node is not yet active in the
    // hierarchy.
    bool activeInHierarchy_ = false;
    bool constructing_ = false;
    bool destroying_ = false;
    bool persistent_ = false;
    uint64_t order_ = 0; // creation order: the order lookups by type report
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    // Held by pointer so that components keep their address when the vector grows.
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken life_;
};

} // namespace eng
