#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/bundle/RawAsset.h"
#include "engine/core/AnyAsset.h"

struct zip;

namespace eng {

// A packed set of assets: a zip archive whose first entry, "index.xml", lists the assets
// in order as <Asset name="..." file="..."/> under <Bundle name="...">. The first listed
// asset is the bundle's main asset. Assets load by name through AssetLoaders.
class AssetBundle {
public:
    static constexpr const char* kIndexEntry = "index.xml";
    // What one entry, and the whole archive, may unpack to: far above anything we pack, and
    // low enough that a hostile archive cannot fill the memory. A larger one is refused.
    static constexpr uint64_t kMaxEntryBytes = 16ull << 20;
    static constexpr uint64_t kMaxUnpackedBytes = 64ull << 20;

    // Null and `error` set (naming the source) when the data is not a bundle, or would
    // unpack to more than the caps above.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file, std::string& error);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes, std::string source,
                                                       std::string& error);

    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;
    ~AssetBundle();

    const std::string& name() const { return name_; }
    const std::string& source() const { return source_; }
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view assetName) const;
    // Empty for a bundle that lists no assets.
    std::string mainAssetName() const { return assets_.empty() ? std::string() : assets_.front().name; }

    // Empty (and the reason logged and kept in lastError) when missing or unreadable.
    AnyAsset LoadAsset(std::string_view assetName);
    AnyAsset mainAsset();
    template <class T> std::shared_ptr<T> LoadAsset(std::string_view assetName) {
        if constexpr (std::is_same_v<T, RawAsset>) {
            return LoadRaw(assetName);
        } else {
            AnyAsset a = LoadAsset(assetName);
            if (a && !a.Is<T>()) {
                Failed(assetName, "is not of the asked type");
                return nullptr;
            }
            return a.As<T>();
        }
    }
    std::shared_ptr<RawAsset> LoadRaw(std::string_view assetName);

    // The bytes of one archive entry by its file name.
    std::optional<std::vector<uint8_t>> ReadEntry(std::string_view file, std::string& error) const;
    const std::string& lastError() const { return lastError_; }
    // Reads every entry through, checking its size and checksum, without keeping it; false
    // and `error` naming the first damaged entry.
    bool Verify(std::string& error) const;
    // Whether the bytes start as a zip archive does: a cheap test before anything is kept.
    static bool LooksLikeBundle(const std::vector<uint8_t>& bytes);

    // Closes the archive; with true it also lets go of the assets it loaded.
    void Unload(bool unloadAllLoadedObjects);
    bool isLoaded() const { return zip_ != nullptr; }

private:
    struct Listed {
        std::string name;
        std::string file;
    };
    AssetBundle() = default;
    bool Open(std::string& error);
    bool CheckSizes(std::string& error) const;
    bool ReadIndex(std::string& error);
    const Listed* Find(std::string_view assetName) const;
    void Failed(std::string_view assetName, const std::string& why);

    std::string source_;
    std::string name_;
    std::vector<uint8_t> data_;
    zip* zip_ = nullptr;
    std::vector<Listed> assets_;
    std::vector<AnyAsset> loaded_;
    std::string lastError_;
};

} // namespace eng
