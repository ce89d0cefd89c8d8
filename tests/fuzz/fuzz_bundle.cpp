// The bundle reader on any bytes: open, read the index, decode the main asset and every entry.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetSink([](eng::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto bundle =
        eng::AssetBundle::LoadFromMemory(std::vector<uint8_t>(data, data + size), "fuzz.bundle", error);
    if (!bundle) return 0;
    (void)bundle->mainAsset();
    bundle->Unload(true);
    return 0;
}
