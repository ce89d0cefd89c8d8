#pragma once

// Scenes shared by the benchmarks, so each figure measures the same setup.

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace bench {

// Counts contacts so the trigger callbacks are not free.
class TouchCounter : public eng::Component {
public:
    int touches = 0;
    void OnTriggerEnter2D(eng::Collider2D&) override { ++touches; }
    void OnTriggerStay2D(eng::Collider2D&) override { ++touches; }
};

// Paces back and forth so the actors keep crossing the triggers.
class Pacer : public eng::Component {
public:
    float startX = 0;
    void FixedUpdate() override {
        auto* rb = GetComponent<eng::Rigidbody2D>();
        eng::Vector2 v = rb->velocity();
        float dx = transform().position().x - startX;
        if ((dx > 2 && v.x > 0) || (dx < -2 && v.x < 0)) rb->SetVelocity({-v.x, -v.y});
    }
};

// `rigs` fighters of 10 parts, each swaying out of step on a looping clip that keys
// position and rotation of every part. False when the test controller is missing.
inline bool BuildAnimatedRigs(int rigs, const std::shared_ptr<eng::AnimatorController>& controller) {
    if (!controller) return false;
    eng::World& world = eng::World::Get();
    for (int r = 0; r < rigs; ++r) {
        eng::SceneObject* root = world.CreateObject("rig" + std::to_string(r));
        for (int p = 0; p < 10; ++p)
            world.CreateObject("part" + std::to_string(p), root);
        auto* animator = root->AddComponent<eng::Animator>();
        animator->SetController(controller);
        animator->Play("sway", static_cast<float>(r) / static_cast<float>(rigs));
    }
    return true;
}

// A street fight's worth of physics: 50 actors walking on the ground band, each with a
// body and a foot collider child, among 100 pickup and skill triggers.
inline void BuildPhysicsStreet() {
    eng::World& world = eng::World::Get();
    for (int i = 0; i < 50; ++i) {
        eng::SceneObject* actor = world.CreateObject("actor" + std::to_string(i));
        actor->transform().localPosition = {static_cast<float>(i % 25), -0.5f - static_cast<float>(i / 25),
                                            0};
        auto* rb = actor->AddComponent<eng::Rigidbody2D>();
        rb->gravityScale = 0;
        rb->SetVelocity({i % 2 ? 1.5f : -1.5f, i % 3 ? 0.4f : -0.4f});
        actor->AddComponent<eng::BoxCollider2D>()->size = {0.6f, 1.4f};
        actor->AddComponent<Pacer>()->startX = actor->transform().position().x;
        eng::SceneObject* leg = world.CreateObject("leg", actor);
        leg->AddComponent<eng::BoxCollider2D>()->size = {0.5f, 0.2f};
    }
    for (int i = 0; i < 100; ++i) {
        eng::SceneObject* t = world.CreateObject("trigger" + std::to_string(i));
        t->transform().localPosition = {static_cast<float>(i % 50) * 0.5f,
                                        -0.6f - static_cast<float>(i / 50)};
        auto* c = t->AddComponent<eng::CircleCollider2D>();
        c->radius = 0.3f;
        c->isTrigger = true;
        t->AddComponent<TouchCounter>();
    }
}

inline int CountTouches() {
    int touches = 0;
    for (auto* t : eng::World::Get().FindObjectsOfType<TouchCounter>())
        touches += t->touches;
    return touches;
}

} // namespace bench
