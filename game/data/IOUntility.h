#pragma once

#include <string>

// The file operations of the document store. Paths use "/" as the separator.
// Failures throw eng::StorageError naming the path.
class IOUntility {
public:
    IOUntility() = delete;

    // Creates the folder and any missing parents, unless it exists.
    static void CreateFolder(const std::string& path);
    // Makes sure the file's folder exists and replaces the file with `content`, written
    // exactly. The replacement is atomic: on any failure the old file stays as it was.
    static void CreateFile(const std::string& filePath, const std::string& content);
    // A file, not a folder, of that path exists.
    static bool isFileExists(const std::string& path);
    // Deleting a missing file does nothing.
    static void DeleteFile(const std::string& fileName);
};
