#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Storage.h"
#include "game/data/XmlManager.h"

namespace fs = std::filesystem;

namespace {

// A save folder of its own under TMPDIR, holding the copy of the shipped "MapInfo". Each save
// is flushed to the disk before its rename, so SetXml mostly measures that disk's flush.
class MapInfoSaves {
public:
    MapInfoSaves() {
        std::string pattern = (fs::temp_directory_path() / "rl-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        eng::Resources::SetRoot(RL_SOURCE_RESOURCES);
        eng::Storage::SetPersistentDataPath(folder_);
        XmlManager::GetXml("MapInfo", "/Infos/Info", false);
    }
    ~MapInfoSaves() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

private:
    fs::path folder_;
};

void BM_GetXml_MapInfo(benchmark::State& state) {
    MapInfoSaves saves;
    for (auto _ : state) {
        XmlNodeList list = XmlManager::GetXml("MapInfo", "/Infos/Info", false);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_GetXml_MapInfo)->Unit(benchmark::kMicrosecond);

void BM_SetXml_MapInfo(benchmark::State& state) {
    MapInfoSaves saves;
    int combo = 0;
    for (auto _ : state) {
        XmlManager::SetXml("MapInfo", "/Infos/Info", std::string("levelId"), 6, "combo",
                           std::to_string(++combo));
    }
}
BENCHMARK(BM_SetXml_MapInfo)->Unit(benchmark::kMicrosecond);

} // namespace
