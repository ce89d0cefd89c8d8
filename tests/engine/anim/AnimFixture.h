/*
 * Sets up a small animated fighter in the global World for the animator and clip tests. SetUp
 * clears the world, builds the objects by the names the clips address, then gives the animator its
 * controller; a test steps time with Frames and reads back the objects, the animator or the probe.
 * The probe keeps the order in which clip events called it. World and Time are shared by the whole
 * program, so they are reset both before and after a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

// Records the operations that clips call on the fighter.
class ClipProbe : public eng::Component {
public:
    std::vector<std::string> calls;
    // Lets a test act in the middle of an event, for example by changing state; does nothing while
    // empty.
    std::function<void()> onHit;

    void OnBeat(int n) { calls.push_back("OnBeat:" + std::to_string(n)); }
    void Step(std::string foot) { calls.push_back("Step:" + foot); }
    // to_string writes six decimals, so 1.5 becomes "1.500000" and is cut to "1.5".
    void SetMoveForward(float d) { calls.push_back("SetMoveForward:" + std::to_string(d).substr(0, 3)); }
    void Event_Hit() {
        calls.push_back("Event_Hit");
        if (onHit) onHit();
    }
    void ResetAttack() { calls.push_back("ResetAttack"); }
};

// The test fighter: a root with the animator and the probe, a body with an arm, two legs
// and an effect object, as the clips under Animation/Test expect.
class AnimTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    eng::SceneObject* root = nullptr;
    eng::Animator* animator = nullptr;
    ClipProbe* probe = nullptr;
    eng::SpriteRenderer* body = nullptr;
    eng::SpriteRenderer* arm = nullptr;
    eng::SceneObject *legL = nullptr, *legR = nullptr, *fx = nullptr;

    void SetUp() override {
        Reset();
        eng::World& w = eng::World::Get();
        root = w.CreateObject("fighter");
        probe = root->AddComponent<ClipProbe>();
        eng::SceneObject* b = w.CreateObject("body", root);
        body = b->AddComponent<eng::SpriteRenderer>();
        // Child of the body, so clips reach it as "body/arm", and destroying the body takes it
        // along.
        arm = w.CreateObject("arm", b)->AddComponent<eng::SpriteRenderer>();
        legL = w.CreateObject("legL", root);
        legR = w.CreateObject("legR", root);
        fx = w.CreateObject("fx", root);
        animator = root->AddComponent<eng::Animator>();
        animator->SetController(eng::Resources::Load<eng::AnimatorController>("Animation/Test/Fighter"));
        // A fatal failure in SetUp keeps the test body from running, so tests may rely on a loaded
        // controller.
        ASSERT_TRUE(animator->HasController());
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        eng::AnimatorSystem::Install();
        eng::World::Get().Clear();
        eng::Time::Reset();
    }
    // Steps the world n times by dt seconds. With n of 0 nothing runs, and with dt of 0 a frame
    // runs without time passing.
    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            eng::World::Get().Step(dt);
    }
};
