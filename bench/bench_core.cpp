// One frame of the object model: 1,000 objects with 3 components each through fixed
// steps, updates and late updates. Target: under 50 µs a frame.
// Finding objects by type in a play-sized world (about 860 objects, a few matches), as the
// bot does every frame: it should cost the matches, not the world.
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

// A play scene's shape: mostly UI and scenery, a few fighters and pickups.
class Widget : public eng::Component {};
class Decor : public eng::Component {};
class Label : public eng::Component {};
class Fighter : public eng::Component {};
class Foe : public Fighter {};
class Champion : public Fighter {};
class Loot : public eng::Component {};

constexpr int kSceneObjects = 860;
constexpr int kFoes = 14;
constexpr int kLoot = 10;

void FillPlayScene(eng::World& world) {
    world.Clear();
    for (int i = 0; i < kSceneObjects; ++i) {
        eng::SceneObject* o = world.CreateObject("Object" + std::to_string(i));
        o->AddComponent<Widget>();
        o->AddComponent<Decor>();
        o->AddComponent<Label>();
        if (i % (kSceneObjects / kFoes) == 7 && i / (kSceneObjects / kFoes) < kFoes) o->AddComponent<Foe>();
        if (i % (kSceneObjects / kLoot) == 3) o->AddComponent<Loot>();
        if (i == kSceneObjects / 2) o->AddComponent<Champion>();
    }
    world.Step(1.0f / 60);
}

template <class T> void BM_FindObjectsOfType(benchmark::State& state) {
    eng::World& world = eng::World::Get();
    FillPlayScene(world);
    size_t found = 0;
    for (auto _ : state) {
        auto list = world.FindObjectsOfType<T>();
        found = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    state.counters["matches"] = static_cast<double>(found);
    world.Clear();
}
BENCHMARK(BM_FindObjectsOfType<Foe>)->Name("BM_FindObjectsOfType/Foe")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindObjectsOfType<Fighter>)
    ->Name("BM_FindObjectsOfType/FighterBase")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindObjectsOfType<Loot>)->Name("BM_FindObjectsOfType/Loot")->Unit(benchmark::kMicrosecond);

void BM_FindObjectOfType(benchmark::State& state) {
    eng::World& world = eng::World::Get();
    FillPlayScene(world);
    for (auto _ : state)
        benchmark::DoNotOptimize(world.FindObjectOfType<Champion>());
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    world.Clear();
}
BENCHMARK(BM_FindObjectOfType)->Unit(benchmark::kMicrosecond);

} // namespace
