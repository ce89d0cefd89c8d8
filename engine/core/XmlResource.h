#pragma once

#include <filesystem>
#include <string_view>

#include <pugixml.hpp>

namespace eng {

// Settings and lists shipped as XML resources: found by resource path, parsed, and any
// failure logged with the file and where in it the XML broke.
class XmlResource {
public:
    // False when the resource is missing (quietly, unless `required`) or malformed (logged).
    static bool Load(std::string_view path, pugi::xml_document& doc, bool required = false,
                     std::filesystem::path* file = nullptr);
};

} // namespace eng
