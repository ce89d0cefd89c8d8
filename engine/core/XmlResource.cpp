#include "engine/core/XmlResource.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Storage.h"

namespace eng {

bool XmlResource::Load(std::string_view path, pugi::xml_document& doc, bool required,
                       std::filesystem::path* file) {
    std::filesystem::path found = Resources::Locate(path, {".xml"});
    if (file) *file = found;
    if (found.empty()) {
        if (required) Log::Error(std::string(path) + ".xml is missing from the resources");
        return false;
    }
    auto text = Storage::ReadFile(found);
    if (!text) {
        Log::Error(found.string() + ": cannot be read");
        return false;
    }
    if (auto r = doc.load_buffer(text->data(), text->size()); !r) {
        auto offset = static_cast<size_t>(std::max<ptrdiff_t>(r.offset, 0));
        long line =
            1 + std::count(text->begin(),
                           text->begin() + static_cast<ptrdiff_t>(std::min(offset, text->size())), '\n');
        Log::Error(found.string() + ":" + std::to_string(line) + ": malformed XML: " + r.description());
        return false;
    }
    return true;
}

} // namespace eng
