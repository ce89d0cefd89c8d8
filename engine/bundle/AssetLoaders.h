#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AnyAsset.h"

namespace eng {

// Turns a bundle entry's bytes into an asset, chosen by the entry's file extension.
// Sprites (.svg), audio clips (.wav, .ogg) and text are built in; others register their own.
// An extension nobody claims loads as a RawAsset.
class AssetLoaders {
public:
    // On failure: an empty asset and `error` set.
    // What a built-in loader lets one asset grow to once decoded: a sound in the mixer's
    // format, a picture by its declared size. Larger ones are refused, whatever the file.
    static constexpr uint64_t kMaxDecodedAudioBytes = 16ull << 20;
    static constexpr uint64_t kMaxSvgPixels = 4ull << 20;

    using Loader =
        std::function<AnyAsset(const std::string& name, std::vector<uint8_t> bytes, std::string& error)>;

    static void Register(std::string extension, Loader loader); // extension with its dot, ".wav"
    static void Unregister(std::string_view extension);
    // Back to the built-in loaders only (tests that replaced one).
    static void RestoreDefaults();
    static bool Has(std::string_view extension);
    static AnyAsset Load(std::string_view extension, const std::string& name, std::vector<uint8_t> bytes,
                         std::string& error);

private:
    static std::map<std::string, Loader, std::less<>> Defaults();
    static std::map<std::string, Loader, std::less<>>& loaders();
};

} // namespace eng
