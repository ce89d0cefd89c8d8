/*
 * Times World::Step over two loads, animated rigs and running tweens. Each benchmark calls Fresh,
 * builds its objects in the one shared world, takes an untimed step, then times one step per
 * iteration. Fresh runs again at the end, so neither load adds to the other's figure.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "BenchScenes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr float kFrame = 1.f / 60.f;

void Fresh() {
    eng::AnimatorSystem::Install();
    eng::TweenManager::Install();
    // Tweens go before the objects they move.
    eng::TweenManager::KillAll();
    eng::World::Get().Clear();
    eng::Time::Reset();
}

// A crowded street: 200 fighters of 10 parts, each swaying on a looping clip that keys
// position and rotation of every part, through one frame of logic.
void BM_AnimatedRigs(benchmark::State& state) {
    Fresh();
    auto controller = eng::Resources::Load<eng::AnimatorController>("Animation/Test/Rig");
    if (!controller) {
        // SkipWithError only marks the run as failed; the return is what leaves the function.
        state.SkipWithError("no Animation/Test/Rig controller");
        return;
    }
    eng::World& world = eng::World::Get();
    const int rigs = static_cast<int>(state.range(0));
    // Rig r starts at r / rigs of the clip: of 200, rig 50 passes 0.25 to Play.
    bench::BuildAnimatedRigs(rigs, controller);
    world.Step(kFrame);
    for (auto _ : state)
        world.Step(kFrame);
    // The 10 repeats the part count in BuildAnimatedRigs and must change with it; 200 rigs make
    // 2000.
    state.counters["parts"] = rigs * 10;
    Fresh();
    eng::Resources::ClearCache();
}
BENCHMARK(BM_AnimatedRigs)->Arg(200)->Unit(benchmark::kMicrosecond);

// Endless yoyo tweens on as many objects, through one frame.
void BM_RunningTweens(benchmark::State& state) {
    Fresh();
    eng::World& world = eng::World::Get();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        eng::SceneObject* o = world.CreateObject(std::string("tweened ").append(std::to_string(i)));
        // One second a leg is about 60 steps each way, and the endless loop keeps the load the
        // same however many iterations run.
        eng::Tweens::LocalMove(o->transform(), {1, 1, 0}, 1.f)
            ->SetLoops(eng::Tween::kInfinite, eng::LoopType::Yoyo);
    }
    world.Step(kFrame);
    for (auto _ : state)
        world.Step(kFrame);
    Fresh();
}
BENCHMARK(BM_RunningTweens)->Arg(500)->Unit(benchmark::kMicrosecond);
} // namespace
