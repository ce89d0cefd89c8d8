// One frame of the object model: 1,000 objects with 3 components each through fixed
// steps, updates and late updates. Target: under 50 µs a frame.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

class Mover : public eng::Component {
public:
    float speed = 1;
    void FixedUpdate() override { transform().localPosition.x += speed * eng::Time::deltaTime(); }
};
class Counter : public eng::Component {
public:
    int frames = 0;
    void Update() override { ++frames; }
};
class Follower : public eng::Component {
public:
    float y = 0;
    void LateUpdate() override { y = transform().localPosition.y * 0.5f; }
};

void BM_ThousandObjectsOneFrame(benchmark::State& state) {
    eng::World& world = eng::World::Get();
    world.Clear();
    eng::Time::Reset();
    for (int i = 0; i < 1000; ++i) {
        eng::SceneObject* o = world.CreateObject("Actor" + std::to_string(i));
        o->AddComponent<Mover>();
        o->AddComponent<Counter>();
        o->AddComponent<Follower>();
    }
    world.Step(1.0f / 60); // starts run once, outside the measurement
    for (auto _ : state)
        world.Step(1.0f / 60);
    state.counters["objects"] = 1000;
    world.Clear();
}
BENCHMARK(BM_ThousandObjectsOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
