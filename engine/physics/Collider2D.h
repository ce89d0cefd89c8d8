#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/physics/ColliderShape.h"

class b2Body;
class b2Fixture;

namespace eng {

class Rigidbody2D;

// Base of the 2D colliders. A collider joins the body of the nearest Rigidbody2D on its
// object or above it; without one it is static and follows its transform when code
// moves it. Triggers report enter, stay and exit to the components of their object.
class Collider2D : public Component {
public:
    Vector2 offset;
    bool isTrigger = false;

    // The body this collider moves with, or null when it stands on its own.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    // Whether the world point lies inside the collider as the physics world last saw it.
    bool OverlapPoint(Vector2 worldPoint) const;
    // Its outline in its object's local space (offset included).
    virtual void CollectShapes(std::vector<ColliderShape>& out) const = 0;
    // Whether CollectShapes would give these; a collider may answer without collecting.
    virtual bool ShapesMatch(const std::vector<ColliderShape>& shapes) const;

    void OnEnable() override;
    void OnDisable() override;

    // A box along the axes, in world space.
    struct Box {
        float lowX = 0, lowY = 0, highX = 0, highY = 0;
    };

private:
    friend class Physics2D;
    friend struct PhysicsInternals;

    uint64_t serial_ = 0;    // registration order, for deterministic callbacks
    uint32_t rank_ = 0;      // its place among the colliders in the last trigger search
    b2Body* body_ = nullptr; // the body the fixtures hang on
    bool ownsBody_ = false;  // a static body of its own
    Rigidbody2D* rigidbody_ = nullptr;
    SceneObject* builtParent_ = nullptr;
    uint64_t builtEpoch_ = 0;
    std::vector<b2Fixture*> fixtures_;
    std::vector<ColliderShape> builtShapes_;
    float builtKey_[5] = {}; // relative x, y, rotation, scale x, y
    bool builtTrigger_ = false;
    int builtLayer_ = -1;
    bool reportedBadShape_ = false;
    // Per fixture, as the last step left it: its box, and the box of its sweep through
    // the step (the trigger search's first cut).
    std::vector<Box> boxes_, sweptBoxes_;
    Vector2 ownPosition_;
    float ownRotation_ = 0;
};

} // namespace eng
