#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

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

// A street fight's worth: 50 actors walking on the ground band, each with a body and
// a foot collider child, among 100 pickups and skill triggers; one frame at 60 Hz.
void BM_FrameWith50BodiesAnd100Triggers(benchmark::State& state) {
    eng::Layers::LoadSettings();
    auto& world = eng::World::Get();
    world.Clear();
    eng::Time::Reset();
    eng::Physics2D::ResetSettings();
    eng::Physics2D::Install();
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
    world.Step(1.0f / 60); // first frame builds the shapes
    for (auto _ : state)
        world.Step(1.0f / 60);
    int touches = 0;
    for (auto* t : world.FindObjectsOfType<TouchCounter>())
        touches += t->touches;
    state.counters["touchesPerFrame"] =
        static_cast<double>(touches) / static_cast<double>(state.iterations());
    world.Clear();
}
BENCHMARK(BM_FrameWith50BodiesAnd100Triggers)->Unit(benchmark::kMicrosecond);

} // namespace
