#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace eng {

// Settings, lists and documents shipped as XML resources: found by resource path, read,
// parsed, and any failure logged with the file and the line where the XML broke.
class XmlResource {
public:
    // False when the resource is missing (quietly, unless `required`) or malformed (logged).
    static bool Load(std::string_view path, pugi::xml_document& doc, bool required = false,
                     std::filesystem::path* file = nullptr);
    // The file's bytes; logs "<file>: cannot be read" when they cannot be.
    static std::optional<std::string> Read(const std::filesystem::path& file);
    // Parses `text`; on failure `error` says "malformed XML at line N: why".
    static bool Parse(std::string_view text, pugi::xml_document& doc, std::string& error);
};

} // namespace eng
