#include "game/assets/BuiltInDocs.h"

#include "engine/core/Resources.h"

std::unique_ptr<pugi::xml_document> BuiltInDocs::GetXmlDoc(std::string_view name, std::string& error) {
    const std::string path = "xml/" + std::string(name);
    auto text = eng::Resources::LoadText(path);
    if (!text) {
        error = path + ": no such built-in document";
        return nullptr;
    }
    auto doc = std::make_unique<pugi::xml_document>();
    if (auto r = doc->load_buffer(text->data(), text->size()); !r) {
        error = path + ": malformed XML at offset " + std::to_string(r.offset) + ": " + r.description();
        return nullptr;
    }
    return doc;
}
