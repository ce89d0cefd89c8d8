#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace eng {

class SceneObject;

// Position, rotation (Euler degrees; only z turns sprites) and scale of a scene object,
// relative to its parent. World values are derived through the parent chain.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return owner_; }
    // Its object's: a Ref<Transform> reads as missing once the object is destroyed.
    const LifeToken& Life() const;

    Vector3 localPosition;
    Vector3 localEulerAngles;
    Vector3 localScale{1, 1, 1};

    Vector3 position() const;
    void SetPosition(Vector3 world);
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    float rotationZ() const; // world rotation in degrees
    void SetRotationZ(float worldDegrees);
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const;
    // Keeps the world position by default, as editors do when re-parenting.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A child path such as "body/arm"; nullptr when any step is missing.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;

private:
    SceneObject& owner_;
};

} // namespace eng
