#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Vector2.h"
#include "engine/physics/RaycastHit2D.h"

namespace eng {

class Collider2D;
class Rigidbody2D;

// The 2D physics world. Installed once into the frame; every fixed step it moves bodies
// to where code put their transforms, steps the world, writes the bodies back to the
// transforms and delivers trigger enter, stay and exit callbacks.
class Physics2D {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Adds the physics step to the world's fixed step and reads the settings; later calls do
    // nothing. The first body or collider installs it.
    static void Install();

    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    // The layer collision matrix: which layers touch (solid contacts and triggers).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static uint32_t GetLayerCollisionMask(int layer);
    // Whether ray casts and point tests see triggers (true by default).
    static void SetQueriesHitTriggers(bool hit);
    // Gravity and the matrix from <Physics2D> in Resources/ProjectSettings.xml, if any:
    //   <Physics2D gravity="0 -9.81"><IgnoreCollision a="Hero" b="Enemy"/></Physics2D>
    static bool LoadSettings();
    // Trigger pairs found the plain way: one query of the broad phase's tree per trigger
    // fixture rather than one sweep over all fixtures, and every overlap by Box2D's
    // distance test, upright boxes too. The same pairs, slower in a crowd; for tests that
    // hold the two side by side. Off by default.
    static void SetPlainTriggerSearch(bool plain);
    // Gravity, matrix and query options back to their defaults.
    static void ResetSettings();

    // The closest collider on a layer of the mask along the ray; a ray that starts inside
    // a collider hits it at distance 0.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                uint32_t layerMask = kAllLayers);
    static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = kAllLayers);

    // Brings bodies and colliders to where their transforms are now (queries do it themselves).
    static void SyncTransforms();
    // One physics step of dt seconds with its callbacks; the installed hook runs this.
    static void Simulate(float dt);

    // Engine side: components register while they are enabled.
    static void Register(Rigidbody2D& body);
    static void Unregister(Rigidbody2D& body);
    static void Register(Collider2D& collider);
    static void Unregister(Collider2D& collider);
    static bool OverlapPoint(const Collider2D& collider, Vector2 point);
};

} // namespace eng
