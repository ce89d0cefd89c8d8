#pragma once

#include <filesystem>
#include <string>

namespace eng {

// The one way a file path becomes a "file://" address: made absolute against the working
// folder, then every byte outside the unreserved set is percent-encoded, so blanks, '#',
// '%', '?' and non-ASCII names survive the trip through an address parser.
class FileUrl {
public:
    static std::string FromPath(const std::filesystem::path& path);
    // Percent-encodes one path; '/' stays as it is.
    static std::string EncodePath(const std::string& path);
};

} // namespace eng
