#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace eng {

// A file could not be read or written; the message names the file. The kind says whether
// the disk itself is at fault (full, read-only, a file where a folder should be), which the
// player can mend, as opposed to anything else.
class StorageError : public std::runtime_error {
public:
    enum class Kind { Other, DiskFull, ReadOnly, NotAFolder };

    using std::runtime_error::runtime_error;
    StorageError(const std::string& message, Kind kind, std::filesystem::path path);

    Kind kind() const { return kind_; }
    // The file or folder that failed; empty when unknown.
    const std::filesystem::path& path() const { return path_; }
    bool isDiskFault() const { return kind_ != Kind::Other; }

    // The kind of an errno value from a failed write, create or rename.
    static Kind Classify(int errnum);
    // "disk full", "read-only", "not a folder"; empty for Other.
    static const char* KindText(Kind kind);
    // What to tell the player: "Cannot write the save folder: /path (read-only)".
    static std::string FolderMessage(const std::filesystem::path& folder, Kind kind);

private:
    Kind kind_ = Kind::Other;
    std::filesystem::path path_;
};

} // namespace eng
