// World drawing against SDL's own software blits: the same 500 alpha sprites
// (96 × 144 px) and 100 UI elements at 1280 × 720, once through the renderer (gather,
// cull, sort, draw straight into the software target in bands) and once as a prepared
// list of SDL_RenderCopyF calls for the sprites (the UI drawn by the engine in both).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

namespace {
constexpr int kSprites = 500;
constexpr int kWidth = 1280, kHeight = 720;

struct Scene {
    struct RawCopy {
        SDL_Texture* texture;
        SDL_FRect dst;
        SDL_RendererFlip flip;
    };
    std::vector<RawCopy> raw;
    bool ready = false;

    void Build() {
        if (ready) return;
        ready = true;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        eng::Layers::LoadSettings();
        if (!eng::Display::Open(true, kWidth, kHeight)) std::abort();
        eng::Renderer2D::Install();
        eng::World& world = eng::World::Get();

        eng::SceneObject* camObject = world.CreateObject("Main Camera");
        camObject->tag = "MainCamera";
        camObject->transform().localPosition = {0, 0, -10};
        camObject->AddComponent<eng::Camera>()->orthographicSize = 3.6f; // 100 px per unit

        auto fighter = eng::Resources::Load<eng::Sprite>("Sprites/Test/Fighter"); // 0.96 × 1.44 units
        if (!fighter) std::abort();
        const char* layers[] = {"BackGround", "Default", "Actor", "Effect", "ForeGround"};
        eng::Random::Seed(7);
        for (int i = 0; i < kSprites; ++i) {
            eng::SceneObject* o = world.CreateObject("fighter");
            o->transform().localPosition = {eng::Random::Range(-6.0f, 6.0f), eng::Random::Range(-3.4f, 2.0f),
                                            0};
            auto* r = o->AddComponent<eng::SpriteRenderer>();
            r->sprite = fighter;
            r->sortingLayerName = layers[i % 5];
            r->sortingOrder = eng::Random::Range(-50, 50);
            r->flipX = i % 3 == 0;
        }
        // 100 UI elements over the world, drawn by the UI pass in both figures below, so
        // the comparison isolates the world renderer's overhead.
        eng::UiSystem::Install();
        eng::UiFactory::BuildElements(&eng::UiFactory::CreateCanvas()->gameObject(), 100);
        eng::Display::RenderFrame(); // rasterise once, as a running game has

        // The same frame as SDL calls with nothing in between: textures already made,
        // rectangles already placed and sorted.
        for (const auto& e : eng::Renderer2D::BuildDrawList()) {
            SDL_Texture* t = e.sprite->GetTexture(eng::Display::renderer(), static_cast<int>(e.dst.w),
                                                  static_cast<int>(e.dst.h));
            raw.push_back({t, e.dst, e.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE});
        }
        if (raw.size() != kSprites) std::abort(); // every fighter is in view
    }
};

Scene& scene() {
    static Scene s;
    s.Build();
    return s;
}

void BM_WorldFrame_Renderer2D(benchmark::State& state) {
    scene();
    for (auto _ : state)
        eng::Display::RenderFrame();
    // RL_BENCH_SHOT=/tmp/bench.png keeps a picture of the frame measured.
    if (const char* shot = std::getenv("RL_BENCH_SHOT")) eng::Display::RenderFrame(shot);
    state.counters["sprites"] = static_cast<double>(eng::Renderer2D::LastDrawCount());
}
BENCHMARK(BM_WorldFrame_Renderer2D)->Unit(benchmark::kMillisecond);

void BM_WorldFrame_RawSdl(benchmark::State& state) {
    Scene& s = scene();
    SDL_Renderer* r = eng::Display::renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 18, 18, 26, 255);
        SDL_RenderClear(r);
        for (const auto& c : s.raw) {
            SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.texture, 255);
            if (c.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(r, c.texture, nullptr, &c.dst);
            else
                SDL_RenderCopyExF(r, c.texture, nullptr, &c.dst, 0, nullptr, c.flip);
        }
        eng::UiSystem::Draw(r);
        SDL_RenderPresent(r);
    }
    state.counters["sprites"] = static_cast<double>(s.raw.size());
}
BENCHMARK(BM_WorldFrame_RawSdl)->Unit(benchmark::kMillisecond);

// Our part alone: gather, cull and sort, no pixels.
void BM_BuildDrawList(benchmark::State& state) {
    scene();
    const eng::Camera* cam = eng::Camera::main();
    std::vector<eng::Renderer2D::DrawEntry> list;
    for (auto _ : state) {
        eng::Renderer2D::BuildDrawList(*cam, list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);
} // namespace
