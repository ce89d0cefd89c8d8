// What a won level writes on its way to the results: the next level's lock, the best
// combo, the coins, the hero's record (as the time-up path saves it) and the grade, each
// a SetXml that reads, changes and atomically rewrites its document. Each write flushes
// its file to the disk before the rename, so the figure is mostly the save folder's disk.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "engine/core/Storage.h"
#include "game/data/LevelProgress.h"
#include "game/data/XmlManager.h"

namespace {

void Prepare() {
    eng::Storage::SetPersistentDataPath(bench::SaveFolder());
    for (const char* doc : {"levelLock", "MapInfo", "HeroInfo"})
        XmlManager::GetXml(doc, "/Infos/Info", false); // the saved copies exist, as in a played game
}

// GameManager2D's win path: SetLevelState, SaveData (combo, then coins), and the
// results' grade through LevelProgress.
void WinSaves(int level, int combo, int coins) {
    XmlManager::SetXml("levelLock", "/Infos/Info", level + 1, "lock", "1");
    XmlManager::SetXml("MapInfo", "/Infos/Info", std::string("levelId"), level, "combo",
                       std::to_string(combo));
    XmlManager::SetXml("HeroInfo", "/Infos/Info", "money", std::to_string(coins));
    LevelProgress::SaveScoreIfBetter(level, 5, ScoreGrade::A); // 5: not graded yet, so it writes
}

void BM_LevelEndSaves_Win(benchmark::State& state) {
    Prepare();
    int n = 0;
    for (auto _ : state) {
        ++n;
        WinSaves(3, 10 + n % 7, 500 + n);
    }
}
BENCHMARK(BM_LevelEndSaves_Win)->Unit(benchmark::kMillisecond);

// The same plus the hero's record (hp, mp, atk, def) that the time-up path saves first.
void BM_LevelEndSaves_WinWithHeroRecord(benchmark::State& state) {
    Prepare();
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (const char* key : {"hp", "mp", "atk", "def"})
            XmlManager::SetXml("HeroInfo", "/Infos/Info", key, std::to_string(100 + n % 5));
        WinSaves(3, 10 + n % 7, 500 + n);
    }
}
BENCHMARK(BM_LevelEndSaves_WinWithHeroRecord)->Unit(benchmark::kMillisecond);

} // namespace
