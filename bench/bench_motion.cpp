// One frame of motion logic for a busy street: 200 animated rigs of 10 parts, 50 bodies
// and 100 triggers together. Target: under 300 µs a frame.
#include <benchmark/benchmark.h>

#include "BenchScenes.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/TweenManager.h"

namespace {

void BM_RigsBodiesAndTriggers(benchmark::State& state) {
    eng::Layers::LoadSettings();
    eng::World& world = eng::World::Get();
    // The library may call this function several times while it settles the iteration count, so
    // each call rebuilds from an empty world.
    world.Clear();
    eng::Time::Reset();
    eng::AnimatorSystem::Install();
    eng::TweenManager::Install();
    eng::Physics2D::ResetSettings();
    eng::Physics2D::Install();
    // A missing controller returns false before any rig is created, so the early return leaves the
    // world empty.
    if (!bench::BuildAnimatedRigs(200, eng::Resources::Load<eng::AnimatorController>("Animation/Test/Rig"))) {
        state.SkipWithError("no Animation/Test/Rig controller");
        return;
    }
    bench::BuildPhysicsStreet();
    // Keeps first-step work out of the timing.
    world.Step(1.0f / 60);
    for (auto _ : state)
        world.Step(1.0f / 60);
    // Enter and stay callbacks count alike, so a lasting overlap adds again on each one. Read
    // before Clear, while the counters still exist.
    state.counters["touchesPerFrame"] =
        static_cast<double>(bench::CountTouches()) / static_cast<double>(state.iterations());
    world.Clear();
    eng::Resources::ClearCache();
}
BENCHMARK(BM_RigsBodiesAndTriggers)->Unit(benchmark::kMicrosecond);

} // namespace
