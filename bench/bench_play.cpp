// The play scene at its busiest: level 3 with every enemy of the street awake around
// the hero, the boss among them with its reinforcements, coins and potions on the
// ground, the hero attacking every quarter second. One frame of logic alone (input and
// the world: fixed steps, physics, updates, routines, animation, tweens, UI input), and
// one frame of logic plus the software renderer at 1280 x 720.
// Targets: logic under 0.5 ms a frame, logic and drawing under 6 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "BenchGame.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/ui/UiSystem.h"
#include "game/actors/ACTEnemy.h"
#include "game/actors/ACTHeroData.h"
#include "game/actors/CharacterManager.h"
#include "game/flow/TimeManager.h"
#include "game/level/Casks.h"
#include "game/level/Coin.h"
#include "game/level/Drug.h"
#include "game/level/EnemyManager.h"
#include "game/level/ItemManager.h"
#include "game/level/Map.h"

namespace {

constexpr int kReinforcements = 4;
constexpr int kCoins = 6;
constexpr int kPotions = 3;
constexpr int kRefreshFrames = 120; // keeps everyone alive and the clock running

struct BusyStreet {
    eng::Ref<eng::SceneObject> hero;
    int64_t frame = 0;

    void Build() {
        bench::StartGame(true);
        GameSetting::curLevelId = 3;
        if (!eng::SceneManager::LoadNow(*eng::SceneManager::FindScene(GameSetting::level_play))) std::abort();
        for (int i = 0; i < 90; ++i) // the level starts, the street is laid
            bench::Frame();
        CharacterManager* characters = CharacterManager::share();
        EnemyManager* enemies = EnemyManager::share();
        if (!characters || !enemies || !characters->currentHero) std::abort();
        hero = characters->currentHero;
        for (int i = 0; i < kReinforcements; ++i)
            enemies->SpawnEnemyOnBoss(kReinforcements + 1);
        Refresh();
    }

    // Everyone awake within the camera's view of the hero; strays knocked or walked
    // away come back.
    void Gather() {
        CharacterManager* characters = CharacterManager::share();
        if (!characters || !hero) return;
        const eng::Vector3 at = hero->transform().position();
        int placed = 0;
        for (const auto& entry : characters->GetEnemyList()) {
            eng::SceneObject* o = entry.get();
            if (!o || o->IsDestroying()) continue;
            o->SetActive(true);
            const float dx = -1.5f + static_cast<float>(placed % 6) * 1.0f;
            const float y = -0.7f - static_cast<float>(placed % 3) * 0.5f;
            ++placed;
            if (std::fabs(o->transform().position().x - at.x) < 3.5f) continue;
            o->transform().SetPosition({at.x + dx + (dx >= 0 ? 1 : -1), y, 0});
        }
    }

    void Refresh() {
        Gather();
        for (ACTEnemy* e : eng::World::Get().FindObjectsOfType<ACTEnemy>())
            e->hp = 1000000;
        if (auto* data = hero ? hero->GetComponent<ACTHeroData>() : nullptr) data->_hp = 1000000;
        if (TimeManager* timer = TimeManager::share()) timer->SetTime(999);
        const eng::Vector3 at = hero ? hero->transform().position() : eng::Vector3{};
        ItemManager* items = ItemManager::share();
        if (!items) return;
        // On the ground ahead of the fight, out of the hero's reach.
        for (int i = static_cast<int>(eng::World::Get().FindObjectsOfType<Coin>().size()); i < kCoins; ++i)
            items->SpawnCoin({at.x + 3.2f + 0.3f * static_cast<float>(i), -1.9f, 0}, 1);
        for (int i = static_cast<int>(eng::World::Get().FindObjectsOfType<Drug>().size()); i < kPotions; ++i)
            items->SpwanItem({at.x + 2.6f - 0.4f * static_cast<float>(i), -2.0f, 0},
                             i % static_cast<int>(std::max<size_t>(1, items->items.size())));
    }

    // The hero's attack key, pressed for one frame every 15.
    void Input() {
        ++frame;
        eng::Input::BeginFrame();
        if (frame % 15 == 0) eng::Input::SetKey(SDLK_j, true);
        if (frame % 15 == 1) eng::Input::SetKey(SDLK_j, false);
        eng::Input::UpdateAxes(bench::kFrame);
    }

    int Awake() const {
        int n = 0;
        for (ACTEnemy* e : eng::World::Get().FindObjectsOfType<ACTEnemy>())
            n += e->gameObject().activeInHierarchy() ? 1 : 0;
        return n;
    }
};

BusyStreet& street() {
    // Never destroyed: the game's objects go with the process, not before the world.
    static BusyStreet* s = [] {
        auto* b = new BusyStreet;
        b->Build();
        return b;
    }();
    return *s;
}

void Counters(benchmark::State& state, BusyStreet& s) {
    state.counters["enemies"] = s.Awake();
    state.counters["coins"] = static_cast<double>(eng::World::Get().FindObjectsOfType<Coin>().size());
    state.counters["objects"] = static_cast<double>(eng::World::Get().ObjectCount());
}

// The picture's parts on one frame that does not advance (the first measured, so the
// same in every run): the clear, the world's sprites (the draw list built and drawn),
// the UI, and the whole picture with its present.
void DrawParts(benchmark::State& state, int part) {
    street();
    SDL_Renderer* r = eng::Display::renderer();
    std::vector<eng::Renderer2D::DrawEntry> list;
    const eng::Camera* cam = eng::Camera::main();
    for (auto _ : state) {
        if (part == 0) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
        } else if (part == 1) {
            eng::Renderer2D::BuildDrawList(*cam, list);
            eng::Renderer2D::Draw(r, list);
        } else if (part == 2) {
            eng::UiSystem::Draw(r);
        } else {
            eng::Display::RenderFrame();
        }
        // Both software queues draw here: sprites drawn straight into the target, then SDL's.
        eng::SoftwareCanvas::Flush(r);
        SDL_RenderFlush(r);
    }
    if (part == 1) {
        int turned = 0, flipped = 0;
        double area = 0;
        for (const auto& e : list) {
            turned += e.angle != 0 ? 1 : 0;
            flipped += e.flipX || e.flipY ? 1 : 0;
            area += static_cast<double>(e.dst.w * e.dst.h);
        }
        state.counters["sprites"] = static_cast<double>(list.size());
        state.counters["turned"] = turned;
        state.counters["flipped"] = flipped;
        state.counters["screens"] = area / (1280.0 * 720.0);
    }
}
void BM_PlayBusiest_DrawClear(benchmark::State& state) {
    DrawParts(state, 0);
}
BENCHMARK(BM_PlayBusiest_DrawClear)->Unit(benchmark::kMillisecond);
void BM_PlayBusiest_DrawWorld(benchmark::State& state) {
    DrawParts(state, 1);
}
BENCHMARK(BM_PlayBusiest_DrawWorld)->Unit(benchmark::kMillisecond);
void BM_PlayBusiest_DrawUi(benchmark::State& state) {
    DrawParts(state, 2);
}
BENCHMARK(BM_PlayBusiest_DrawUi)->Unit(benchmark::kMillisecond);
void BM_PlayBusiest_DrawFrame(benchmark::State& state) {
    DrawParts(state, 3);
}
BENCHMARK(BM_PlayBusiest_DrawFrame)->Unit(benchmark::kMillisecond);
void BM_PlayBusiest_Logic(benchmark::State& state) {
    BusyStreet& s = street();
    for (auto _ : state) {
        s.Input();
        eng::World::Get().Step(bench::kFrame);
        if (s.frame % kRefreshFrames == 0) {
            state.PauseTiming();
            s.Refresh();
            state.ResumeTiming();
        }
    }
    Counters(state, s);
}
BENCHMARK(BM_PlayBusiest_Logic)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_PlayBusiest_LogicAndRender(benchmark::State& state) {
    BusyStreet& s = street();
    for (auto _ : state) {
        s.Input();
        eng::World::Get().Step(bench::kFrame);
        eng::Display::RenderFrame();
        if (s.frame % kRefreshFrames == 0) {
            state.PauseTiming();
            s.Refresh();
            state.ResumeTiming();
        }
    }
    // RL_BENCH_SHOT=/tmp/busy.png keeps a picture of the frame measured.
    if (const char* shot = std::getenv("RL_BENCH_SHOT")) eng::Display::RenderFrame(shot);
    Counters(state, s);
    int turned = 0, mirrored = 0;
    for (const auto& e : eng::Renderer2D::BuildDrawList()) {
        turned += e.angle != 0 ? 1 : 0;
        mirrored += e.angle == 0 && (e.flipX || e.flipY) ? 1 : 0;
    }
    state.counters["sprites"] = static_cast<double>(eng::Renderer2D::LastDrawCount());
    state.counters["turned"] = turned;
    state.counters["mirrored"] = mirrored;
}
BENCHMARK(BM_PlayBusiest_LogicAndRender)->Unit(benchmark::kMillisecond)->MinTime(3);

// A crowd of N enemies round the hero on level 3, packed as 210 fill the street: five
// rows on the ground band, columns 0.75 apart on both sides of the hero, who stands mid-
// street. Each enemy has as many neighbours whatever N is. Every 30 frames the crowd is
// laid out again (untimed), before the walk towards the hero packs it. One frame of
// logic, as BM_PlayBusiest_Logic. Targets: logic at 210 under 15 times logic at 14, and
// under 0.3 ms at 60.
constexpr int kCrowdRefreshFrames = 30;
constexpr int kCrowdRows = 5;
constexpr float kCrowdColumns = 0.75f;
constexpr float kCrowdRowStep = 0.3f;

struct Crowd {
    eng::Ref<eng::SceneObject> hero;
    eng::Vector3 stand;
    int size = -1;
    int64_t frame = 0;

    void Build(int n) {
        if (size == n && hero) return;
        size = n;
        bench::StartGame(true);
        GameSetting::curLevelId = 3;
        if (!eng::SceneManager::LoadNow(*eng::SceneManager::FindScene(GameSetting::level_play))) std::abort();
        for (int i = 0; i < 90; ++i)
            bench::Frame();
        CharacterManager* characters = CharacterManager::share();
        EnemyManager* enemies = EnemyManager::share();
        const Map* map = Map::share();
        if (!characters || !enemies || !map || !characters->currentHero) std::abort();
        hero = characters->currentHero;
        stand = {(map->mapStartPos.x + map->mapEndPos.x) / 2, -1.2f, 0};
        while (static_cast<int>(Enemies().size()) < n) {
            const size_t before = Enemies().size();
            enemies->SpawnEnemyOnBoss(1 << 20);
            if (Enemies().size() == before) std::abort();
        }
        // The street may hold more than asked for: the extras go.
        std::vector<eng::SceneObject*> all = Enemies();
        for (size_t i = static_cast<size_t>(n); i < all.size(); ++i) {
            characters->RemoveCharacter(all[i]);
            eng::Destroy(all[i]);
        }
        bench::Frame();
        Refresh();
    }

    static std::vector<eng::SceneObject*> Enemies() {
        std::vector<eng::SceneObject*> out;
        for (const auto& entry : CharacterManager::share()->GetEnemyList())
            if (eng::SceneObject* o = entry.get(); o && !o->IsDestroying()) out.push_back(o);
        return out;
    }

    // The hero back mid-street, everyone awake, unhurt and back in place.
    void Refresh() {
        if (!hero) return;
        hero->transform().SetPosition(stand);
        int placed = 0;
        for (eng::SceneObject* o : Enemies()) {
            o->SetActive(true);
            if (auto* e = o->GetComponent<ACTEnemy>()) e->hp = 1000000;
            const int column = placed / kCrowdRows / 2 + 1;
            const float side = placed / kCrowdRows % 2 ? -1.0f : 1.0f;
            const float y = -0.6f - kCrowdRowStep * static_cast<float>(placed % kCrowdRows);
            o->transform().SetPosition({stand.x + side * kCrowdColumns * static_cast<float>(column), y, 0});
            ++placed;
        }
        if (auto* data = hero->GetComponent<ACTHeroData>()) data->_hp = 1000000;
        if (TimeManager* timer = TimeManager::share()) timer->SetTime(999);
    }

    void Input() {
        ++frame;
        eng::Input::BeginFrame();
        if (frame % 15 == 0) eng::Input::SetKey(SDLK_j, true);
        if (frame % 15 == 1) eng::Input::SetKey(SDLK_j, false);
        eng::Input::UpdateAxes(bench::kFrame);
    }
};

Crowd& crowd() {
    // Never destroyed, as the busy street.
    static Crowd* c = new Crowd;
    return *c;
}

void BM_PlayCrowd(benchmark::State& state) {
    Crowd& c = crowd();
    c.Build(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        c.Input();
        eng::World::Get().Step(bench::kFrame);
        if (c.frame % kCrowdRefreshFrames == 0) {
            state.PauseTiming();
            c.Refresh();
            state.ResumeTiming();
        }
    }
    int awake = 0;
    for (eng::SceneObject* o : Crowd::Enemies())
        awake += o->activeInHierarchy() ? 1 : 0;
    state.counters["enemies"] = awake;
    state.counters["objects"] = static_cast<double>(eng::World::Get().ObjectCount());
}
// Last: it loads the play scene again, under the busy street.
BENCHMARK(BM_PlayCrowd)->Arg(14)->Arg(60)->Arg(210)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv) {
    return bench::RunGameBenchmarks(argc, argv);
}
