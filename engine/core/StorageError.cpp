/*
 * Sorts errno values from failed disk work into a few kinds and words them for the player. The
 * caller classifies the errno, then passes the kind to the constructor and to the message builder.
 */
#include "engine/core/StorageError.h"

#include <cerrno>

namespace eng {

StorageError::StorageError(const std::string& message, Kind kind, std::filesystem::path path)
    : std::runtime_error(message), kind_(kind), path_(std::move(path)) {}

StorageError::Kind StorageError::Classify(int errnum) {
    switch (errnum) {
    case ENOSPC:
#ifdef EDQUOT
    // Built in where the platform defines EDQUOT; a used-up quota counts as a full disk.
    case EDQUOT:
#endif
    case EFBIG:
        return Kind::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return Kind::ReadOnly;
    case ENOTDIR:
    case EEXIST:
    case EISDIR:
        return Kind::NotAFolder;
    default:
        return Kind::Other;
    }
}

const char* StorageError::KindText(Kind kind) {
    switch (kind) {
    case Kind::DiskFull:
        return "disk full";
    case Kind::ReadOnly:
        return "read-only";
    case Kind::NotAFolder:
        return "not a folder";
    case Kind::Other:
        break;
    }
    return "";
}

std::string StorageError::FolderMessage(const std::filesystem::path& folder, Kind kind) {
    std::string message = "Cannot write the save folder: " + folder.string();
    // Other has empty text, so the message then ends at the folder, with no empty brackets.
    if (const char* text = KindText(kind); *text) message += std::string(" (") + text + ")";
    return message;
}

} // namespace eng
