#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

class b2Body;

namespace eng {

class LoadContext;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Prefabs may name the type ("Dynamic", "Kinematic", "Static") or give its number.
void ParseField(std::string_view text, RigidbodyType2D& out, LoadContext& ctx);

// A body that the physics step moves: velocity, gravity scale, never rotates. Colliders
// on its object and its children move with it. Moving its transform from code is fine:
// the body follows before the next step.
class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    float linearDrag = 0;
    float mass = 1;

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    Vector2 position() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    friend struct PhysicsInternals;

    b2Body* body_ = nullptr;
    Vector2 velocity_;       // kept while there is no body
    Vector2 syncedPosition_; // where the body last put the transform
    float syncedRotation_ = 0;
    Vector2 stepStart_; // body position before the current step, for sweeps
};

} // namespace eng
