/*
 * Loads a named XML resource and parses it into a document the caller owns; a missing or malformed
 * one comes back as null with an error that starts with its path.
 */
#include "game/assets/BuiltInDocs.h"

#include "engine/core/Resources.h"
#include "engine/core/XmlResource.h"

std::unique_ptr<pugi::xml_document> BuiltInDocs::GetXmlDoc(std::string_view name, std::string& error) {
    const std::string path = "xml/" + std::string(name);
    auto text = eng::Resources::LoadText(path);
    if (!text) {
        error = path + ": no such built-in document";
        return nullptr;
    }
    auto doc = std::make_unique<pugi::xml_document>();
    if (std::string why; !eng::XmlResource::Parse(*text, *doc, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    return doc;
}
