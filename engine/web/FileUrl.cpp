/*
 * Turns a file path into an absolute, normalised and percent-encoded file address.
 */
#include "engine/web/FileUrl.h"

namespace eng {

std::string FileUrl::EncodePath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    // Works on unsigned bytes, so values from 0x80 up index the hex table correctly. A blank,
    // 0x20, becomes "%20".
    for (unsigned char c : path) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

std::string FileUrl::FromPath(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    // "a/./b" and "a//b" name the same file; the address should not carry the noise.
    std::string text = absolute.lexically_normal().generic_string();
    if (text.empty() || text.front() != '/') text.insert(text.begin(), '/');
    return "file://" + EncodePath(text);
}

} // namespace eng
