#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

// One frame of 100 UI elements (plain, sliced and radial images, rich texts, buttons)
// drawn headless at 1280x720 with the software renderer.
static void BM_Draw100UiElements(benchmark::State& state) {
    eng::Display::Open(true, 1280, 720);
    eng::World::Get().Clear();
    eng::Canvas* canvas = eng::UiFactory::CreateCanvas();
    eng::UiFactory::BuildElements(&canvas->gameObject(), 100);
    eng::UiSystem::Draw(eng::Display::renderer()); // rasterise and lay out once, as a running game has
    for (auto _ : state) {
        eng::UiSystem::Draw(eng::Display::renderer());
        benchmark::ClobberMemory();
    }
    eng::World::Get().Clear();
    eng::FontLibrary::CloseAll();
    eng::Display::Close();
}
BENCHMARK(BM_Draw100UiElements)->Unit(benchmark::kMicrosecond);
