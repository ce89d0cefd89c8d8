#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Packs assets into a bundle that AssetBundle reads. The same inputs give the same bytes:
// entries in a fixed order with fixed times and attributes.
class BundleWriter {
public:
    explicit BundleWriter(std::string bundleName) : name_(std::move(bundleName)) {}

    // False (and `error` set) when the asset name is taken or the file name unusable.
    bool Add(std::string assetName, std::string file, std::vector<uint8_t> bytes, std::string& error);
    // Every file of the folder with one of the extensions, by file name; the asset name is
    // the file name without extension. A missing folder adds nothing.
    bool AddFolder(const std::filesystem::path& folder, const std::vector<std::string>& extensions,
                   std::string& error);
    size_t size() const { return entries_.size(); }

    std::string IndexXml() const;
    std::optional<std::vector<uint8_t>> ToBytes(std::string& error) const;
    // Leaves an identical file untouched, so the build sees nothing new.
    bool WriteTo(const std::filesystem::path& file, std::string& error) const;

private:
    struct Entry {
        std::string assetName;
        std::string file;
        std::vector<uint8_t> bytes;
    };
    std::string name_;
    std::vector<Entry> entries_;
};

} // namespace eng
