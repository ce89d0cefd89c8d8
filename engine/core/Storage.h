#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The persistent data folder (saves) and the streaming-assets folder (packed content).
class Storage {
public:
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path dir);
    static const std::filesystem::path& StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::filesystem::path dir);

    static bool Exists(const std::filesystem::path& file);
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
    // Writes a temporary file beside the target, flushes it and renames it over the
    // target, so the old file survives any failure. Throws StorageError on failure.
    static void WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);
    // Removing a missing file is not an error.
    static void Remove(const std::filesystem::path& file);

    // Tests use this to fail the step between writing the temporary file and renaming it.
    static void SetFaultBeforeRename(bool fail);
    // Tests use this to fail writing the temporary file itself.
    static void SetFaultOnWrite(bool fail);
};

} // namespace eng
