/*
 * Gives physics tests a fresh world, a way to run exact fixed steps, a helper that builds box
 * colliders, and two components that record trigger callbacks. TriggerLog keeps counts and details
 * for its own object, while the CallLog components write into one shared list, so the order of
 * calls across objects can be compared. The world, clock and physics settings are global, so the
 * fixture resets them on both sides of a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {

constexpr float kStep = eng::Time::kFixedDeltaTime;

// Counts the trigger callbacks its object receives and what touched it.
class TriggerLog : public eng::Component {
public:
    int enters = 0, stays = 0, exits = 0;
    std::vector<std::string> otherTags, otherParents;
    // Null until a first enter, and again after touching a collider without a body. It does not
    // own the body, so use it only while that body lives.
    eng::Rigidbody2D* lastOtherBody = nullptr;

    void OnTriggerEnter2D(eng::Collider2D& other) override {
        ++enters;
        otherTags.push_back(other.gameObject().tag);
        auto* parent = other.gameObject().parent();
        // An object without a parent adds an empty string, so otherParents and otherTags keep
        // matching positions.
        otherParents.push_back(parent ? parent->name : std::string());
        lastOtherBody = other.attachedRigidbody();
    }
    void OnTriggerStay2D(eng::Collider2D&) override { ++stays; }
    void OnTriggerExit2D(eng::Collider2D&) override { ++exits; }
};

// Every trigger callback of every CallLog, in the order they came: "enter zone<-b", or
// "12 enter zone<-b" while a test numbers its steps in Step().
class CallLog : public eng::Component {
public:
    // One list for the whole program. Neither SetUp nor TearDown empties it, so a test that
    // compares it should clear it first.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    // While it is empty, calls are noted without a number. It also outlasts a test, so reset it
    // after numbering steps.
    static std::optional<int>& Step() {
        static std::optional<int> step;
        return step;
    }
    void OnTriggerEnter2D(eng::Collider2D& o) override { Note("enter", o); }
    void OnTriggerStay2D(eng::Collider2D& o) override { Note("stay", o); }
    void OnTriggerExit2D(eng::Collider2D& o) override { Note("exit", o); }

private:
    void Note(const char* what, eng::Collider2D& o) {
        const std::string call = std::string(what) + " " + gameObject().name + "<-" + o.gameObject().name;
        Calls().push_back(Step() ? std::to_string(*Step()) + " " + call : call);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
        eng::Physics2D::ResetSettings();
        eng::Physics2D::Install();
    }
    void TearDown() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
        eng::Physics2D::ResetSettings();
    }
    // Advances the world by exactly n fixed steps: Steps(3) moves it on by 3 * kStep, whatever the
    // real time.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i)
            eng::World::Get().Step(kStep);
    }
    // Makes a box collider with no Rigidbody2D; a test that needs a body adds one to the returned
    // object. The world owns the object, and its pointer is no longer valid after Clear.
    static eng::SceneObject* Box(const std::string& name, eng::Vector2 pos, eng::Vector2 size, bool trigger,
                                 const char* layer = "Default") {
        eng::SceneObject* o = eng::World::Get().CreateObject(name);
        o->transform().localPosition = eng::Vector3(pos);
        o->layer = eng::Layers::NameToLayer(layer);
        auto* box = o->AddComponent<eng::BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }
};

} // namespace physics_test
