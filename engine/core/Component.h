#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/OpArg.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SourceLocation.h"

namespace eng {

class Collider2D;
struct TypeInfo;

// Which per-frame and trigger handlers a component type overrides; the world and the
// physics step only call those.
enum CallbackBits : uint8_t { kFixedUpdateBit = 1, kUpdateBit = 2, kLateUpdateBit = 4, kTriggerBit = 8 };

// Identifies a running routine so that its owner can stop it.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

// Behaviour attached to a scene object. The engine calls the handlers in this order:
// Awake, OnEnable, Start (once, before the first Update), FixedUpdate and trigger
// callbacks every physics step, Update, then due timed calls and routines, LateUpdate,
// and OnDisable / OnDestroy when it goes away.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const { return object_->name; }
    bool CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }
    template <class T> T* GetComponent() const { return object_->GetComponent<T>(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    const TypeInfo* type() const { return type_; }
    const LifeToken& Life() const { return life_; }

    // Timed calls of a registered operation, in scaled time; cancelled with the component.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;

    // Routines run after Update every frame until they end or this component is destroyed.
    // The logs name a failed routine by the function that started it.
    RoutineId StartCoroutine(Routine routine, std::source_location where = std::source_location::current());
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Calls a registered operation of this component by name; false when it has none.
    bool CallOperation(std::string_view operation, const OpArg& arg = {});

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    // Whether its type overrides any trigger handler (unknown types count as doing so).
    bool HearsTriggers() const { return callbacks_ & kTriggerBit; }

private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool removed_ = false;
    bool startQueued_ = false;
    uint8_t callbacks_ = kFixedUpdateBit | kUpdateBit | kLateUpdateBit | kTriggerBit;
    uint64_t order_ = 0;        // attach order, within its object the order lookups report
    uint64_t serviceOrder_ = 0; // when it woke (or was published), for World::Service; 0 before
    LifeToken life_;
};

// A handler inherited unchanged from Component has Component's member type; any
// override (in T or a base between) has another.
template <class T> constexpr uint8_t CallbackMaskOf() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kFixedUpdateBit;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdateBit;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kLateUpdateBit;
    using Trigger = void (Component::*)(Collider2D&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter2D), Trigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay2D), Trigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit2D), Trigger>)
        m |= kTriggerBit;
    return m;
}

} // namespace eng
