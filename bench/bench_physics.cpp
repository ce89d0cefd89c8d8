/*
 * Times World::Step on the physics street alone, without rigs or tweens. World, clock and physics
 * settings are reset before the street is built, so repeated calls start alike.
 */
#include <benchmark/benchmark.h>

#include "BenchScenes.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace {

// One frame at 60 Hz of the shared physics street.
void BM_FrameWith50BodiesAnd100Triggers(benchmark::State& state) {
    eng::Layers::LoadSettings();
    auto& world = eng::World::Get();
    world.Clear();
    eng::Time::Reset();
    eng::Physics2D::ResetSettings();
    eng::Physics2D::Install();
    bench::BuildPhysicsStreet();
    world.Step(1.0f / 60); // first frame builds the shapes
    for (auto _ : state)
        world.Step(1.0f / 60);
    // Averages the trigger callbacks over the timed iterations; it must come before Clear removes
    // the counters.
    state.counters["touchesPerFrame"] =
        static_cast<double>(bench::CountTouches()) / static_cast<double>(state.iterations());
    world.Clear();
}
BENCHMARK(BM_FrameWith50BodiesAnd100Triggers)->Unit(benchmark::kMicrosecond);

} // namespace
