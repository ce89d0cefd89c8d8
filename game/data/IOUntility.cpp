#include "game/data/IOUntility.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Storage.h"
#include "engine/core/StorageError.h"

namespace fs = std::filesystem;

void IOUntility::CreateFolder(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return;
    fs::create_directories(path, ec);
    if (ec) throw eng::StorageError("cannot create folder \"" + path + "\": " + ec.message());
}

void IOUntility::CreateFile(const std::string& filePath, const std::string& content) {
    const auto slash = filePath.rfind('/');
    if (slash == std::string::npos) throw eng::StorageError("no folder in file path \"" + filePath + "\"");
    if (slash > 0) CreateFolder(filePath.substr(0, slash));
    // Deleting first and then writing would lose the save if the write failed; the atomic
    // write replaces the old file only once the new one is complete.
    eng::Storage::WriteFileAtomic(filePath, content);
}

bool IOUntility::isFileExists(const std::string& path) {
    return eng::Storage::Exists(path);
}

void IOUntility::DeleteFile(const std::string& fileName) {
    if (isFileExists(fileName)) eng::Storage::Remove(fileName);
}
