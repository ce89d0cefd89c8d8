/*
 * Turns a resource path into a parsed XML document by locating the file, reading it and parsing
 * it, with a failure at any stage ending the load. Parse only reports its error text, and Load
 * adds the file name and logs it.
 */
#include "engine/core/XmlResource.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Storage.h"

namespace eng {

bool XmlResource::Load(std::string_view path, pugi::xml_document& doc, bool required,
                       std::filesystem::path* file) {
    std::filesystem::path found = Resources::Locate(path, {".xml"});
    // Set before the checks, so a caller sees an empty path when nothing was found.
    if (file) *file = found;
    if (found.empty()) {
        if (required) Log::Error(std::string(path) + ".xml is missing from the resources");
        return false;
    }
    auto text = Read(found);
    if (!text) return false;
    std::string error;
    if (!Parse(*text, doc, error)) {
        Log::Error(found.string() + ": " + error);
        return false;
    }
    return true;
}

std::optional<std::string> XmlResource::Read(const std::filesystem::path& file) {
    auto text = Storage::ReadFile(file);
    if (!text) Log::Error(file.string() + ": cannot be read");
    return text;
}

bool XmlResource::Parse(std::string_view text, pugi::xml_document& doc, std::string& error) {
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
    if (r) return true;
    const auto offset = std::min(static_cast<size_t>(std::max<ptrdiff_t>(r.offset, 0)), text.size());
    const long line = 1 + std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(offset), '\n');
    error = "malformed XML at line " + std::to_string(line) + ": " + r.description();
    return false;
}

} // namespace eng
