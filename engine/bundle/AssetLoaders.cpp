#include "engine/bundle/AssetLoaders.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioClip.h"
#include "engine/bundle/RawAsset.h"
#include "engine/render/Sprite.h"

namespace eng {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

AnyAsset LoadRaw(const std::string& name, std::vector<uint8_t> bytes, std::string&) {
    auto raw = std::make_shared<RawAsset>();
    raw->name = name;
    raw->bytes = std::move(bytes);
    return AnyAsset(std::move(raw));
}

AnyAsset LoadSvg(const std::string& name, std::vector<uint8_t> bytes, std::string& error) {
    auto sprite = Sprite::FromSvg(std::string(bytes.begin(), bytes.end()), name);
    if (!sprite) {
        error = "not a usable SVG picture";
        return {};
    }
    return AnyAsset(std::move(sprite));
}
AnyAsset LoadAudio(const std::string& name, std::vector<uint8_t> bytes, std::string& error) {
    auto clip = AudioClip::FromBytes(name, std::move(bytes), error);
    if (!clip) return {};
    return AnyAsset(std::move(clip));
}
} // namespace

std::map<std::string, AssetLoaders::Loader, std::less<>> AssetLoaders::Defaults() {
    return {{".svg", LoadSvg}, {".wav", LoadAudio}, {".ogg", LoadAudio}, {".txt", LoadRaw},
            {".xml", LoadRaw}, {".json", LoadRaw},  {".bytes", LoadRaw}};
}

std::map<std::string, AssetLoaders::Loader, std::less<>>& AssetLoaders::loaders() {
    static std::map<std::string, Loader, std::less<>> table = Defaults();
    return table;
}

void AssetLoaders::RestoreDefaults() {
    loaders() = Defaults();
}

void AssetLoaders::Register(std::string extension, Loader loader) {
    loaders()[Lower(extension)] = std::move(loader);
}

void AssetLoaders::Unregister(std::string_view extension) {
    auto& table = loaders();
    if (auto it = table.find(Lower(extension)); it != table.end()) table.erase(it);
}

bool AssetLoaders::Has(std::string_view extension) {
    return loaders().count(Lower(extension)) > 0;
}

AnyAsset AssetLoaders::Load(std::string_view extension, const std::string& name, std::vector<uint8_t> bytes,
                            std::string& error) {
    auto& table = loaders();
    auto it = table.find(Lower(extension));
    if (it == table.end()) return LoadRaw(name, std::move(bytes), error);
    return it->second(name, std::move(bytes), error);
}

} // namespace eng
