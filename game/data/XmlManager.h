#pragma once

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/data/XmlNodeList.h"

// The game's saved documents. Each document has a built-in default under "xml/" and,
// from its first GetXml on, a copy in the persistent data folder that every later read
// and write uses. Nothing is cached: every read parses the file, every write rewrites it.
// Failures raise XmlDataError or eng::StorageError to the caller; no file is changed then.
class XmlManager {
public:
    XmlManager() = default;

    // The elements `nodePath` selects in the saved copy, made from the built-in default
    // when missing. With `canDelete` the copy is deleted afterwards.
    static XmlNodeList GetXml(const std::string& name, const std::string& nodePath, bool canDelete);
    // The built-in default, parsed; the saved copy is neither read nor made.
    static pugi::xml_document GetXmlDoc(const std::string& name);
    // Sets `keyName` on every selected element whose `idName` reads exactly `id` in
    // decimal, then saves the copy once, even when nothing matched.
    static void SetXml(const std::string& name, const std::string& nodePath, const std::string& idName,
                       int id, const std::string& keyName, const std::string& keyValue);
    static void SetXml(const std::string& name, const std::string& nodePath, int id,
                       const std::string& keyName, const std::string& keyValue);
    // Sets `keyName` on every selected element.
    static void SetXml(const std::string& name, const std::string& nodePath, const std::string& keyName,
                       const std::string& keyValue);

    // The steps of the store, shared with the level list, which keeps the same rules.
    static std::string PersistentPath(const std::string& name);
    static std::shared_ptr<pugi::xml_document> ParseDefault(const std::string& name);
    static std::shared_ptr<pugi::xml_document> ParseCopy(const std::string& name);
    // Selection from the root element, in document order; every node must be an element.
    static std::vector<pugi::xml_node> SelectElements(const pugi::xml_document& document,
                                                      const std::string& name, const std::string& nodePath);
    // The document's text as saved: no whitespace between elements.
    static std::string Markup(const pugi::xml_document& document);
    // Replaces the saved copy; a failure is logged with the document's name and rethrown.
    static void WriteCopy(const std::string& name, const pugi::xml_document& document);

private:
    static void SetWhere(const std::string& name, const std::string& nodePath, const std::string* idName,
                         int id, const std::string& keyName, const std::string& keyValue);
};
