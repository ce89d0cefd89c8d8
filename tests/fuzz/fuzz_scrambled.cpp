// The scrambled-asset reader on any bytes: unscrambled with the default key, then read as
// the bundle it should be, as the download's load does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Log.h"
#include "game/assets/CipherSettings.h"
#include "game/assets/ZorynAssets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetSink([](eng::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    ZorynAssets::packXor(bytes, static_cast<int>(bytes.size()), CipherSettings::DefaultKey());
    std::string error;
    auto bundle = eng::AssetBundle::LoadFromMemory(std::move(bytes), "fuzz.asset", error);
    if (!bundle) return 0;
    (void)bundle->mainAsset();
    bundle->Unload(false);
    return 0;
}
