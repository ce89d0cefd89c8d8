#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/StorageError.h"

namespace eng {

// The persistent data folder (saves) and the streaming-assets folder (packed content;
// RL_STREAMING_ASSETS names another one).
class Storage {
public:
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path dir);
    static const std::filesystem::path& StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::filesystem::path dir);

    static bool Exists(const std::filesystem::path& file);
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& file);
    // Writes a temporary file beside the target, flushes it and renames it over the
    // target, so the old file survives any failure. Throws StorageError on failure.
    static void WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);
    // Whether files can be written in the folder (made if missing): a small probe file is
    // written and removed. The error says what is wrong, by kind.
    static std::optional<StorageError> CheckWritable(const std::filesystem::path& folder);
    // Removing a missing file is not an error.
    static void Remove(const std::filesystem::path& file);

    // Tests use this to fail the step between writing the temporary file and renaming it.
    static void SetFaultBeforeRename(bool fail);
    // Tests use this to fail writing the temporary file itself.
    static void SetFaultOnWrite(bool fail);
    // Tests use this to make every write fail as the system would with that errno (ENOSPC,
    // EROFS, ...); 0 ends it.
    static void SetFaultErrno(int errnum);
};

} // namespace eng
