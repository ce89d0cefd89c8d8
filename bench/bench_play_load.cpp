// The play scene's load: from the request (the level select's or the restart button's
// LoadScene) to its first frame drawn by the 1280 x 720 software renderer: the frame the
// request came in, the load at its end, then the first frame with every Start. Cold:
// no picture or document cached (the templates the start menu loads stay); warm: a restart, pictures and
// templates cached. Target: under 150 ms.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace {

void LoadPlay(benchmark::State& state, bool cold, bool render) {
    bench::StartGame(render);
    GameSetting::curLevelId = 3;
    eng::SceneManager::LoadNow(*eng::SceneManager::FindScene(0)); // the start menu
    bench::Frame();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            eng::SceneManager::LoadNow(*eng::SceneManager::FindScene(0));
            bench::Frame();
            eng::Resources::ClearCache();
            state.ResumeTiming();
        }
        eng::SceneManager::LoadScene(GameSetting::level_play);
        bench::Frame(); // the request's own frame; the load follows it
        bench::Frame(); // the play scene's first frame
        benchmark::DoNotOptimize(eng::World::Get().ObjectCount());
    }
    state.counters["objects"] = static_cast<double>(eng::World::Get().ObjectCount());
}

void BM_PlaySceneLoad_Cold(benchmark::State& state) {
    LoadPlay(state, true, true);
}
BENCHMARK(BM_PlaySceneLoad_Cold)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlaySceneLoad_Warm(benchmark::State& state) {
    LoadPlay(state, false, true);
}
BENCHMARK(BM_PlaySceneLoad_Warm)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    return bench::RunGameBenchmarks(argc, argv);
}
