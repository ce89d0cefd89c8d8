#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Event.h"

#include "game/data/XmlNodeList.h"

// The game's saved documents. Each document has a built-in default under "xml/" and,
// from its first GetXml on, a copy in the persistent data folder that every later read
// and write uses. Nothing is cached: every read parses the file, every write rewrites it.
// Read failures raise XmlDataError or eng::StorageError to the caller. A save that fails is
// logged, raised as OnSaveFailed and returned as false, so that no caller is cut short by it;
// no file is changed then. A saved record with a schema (XmlSchema) is written only while the whole of its
// copy reads: one bad value refuses every save of that document and the file stays byte-identical.
class XmlManager {
public:
    // A save that did not happen: the document's name and the reason, which names the
    // element and the attribute where one is at fault, for whatever shows notices.
    using SaveFailed = eng::Event<std::string, std::string>;
    static inline SaveFailed OnSaveFailed;

    XmlManager() = default;

    // The elements `nodePath` selects in the saved copy, made from the built-in default
    // when missing. With `canDelete` the copy is deleted afterwards.
    static XmlNodeList GetXml(const std::string& name, const std::string& nodePath, bool canDelete);
    // The built-in default, parsed; the saved copy is neither read nor made.
    static pugi::xml_document GetXmlDoc(const std::string& name);
    // Sets `keyName` on every selected element whose `idName` reads exactly `id` in
    // decimal, then saves the copy once, even when nothing matched.
    static bool SetXml(const std::string& name, const std::string& nodePath, const std::string& idName,
                       int id, const std::string& keyName, const std::string& keyValue);
    static bool SetXml(const std::string& name, const std::string& nodePath, int id,
                       const std::string& keyName, const std::string& keyValue);
    // Sets `keyName` on every selected element.
    static bool SetXml(const std::string& name, const std::string& nodePath, const std::string& keyName,
                       const std::string& keyValue);
    // One value to set: on the elements whose `idName` reads `id`, or on every selected one.
    struct Change {
        std::optional<int> id;
        std::string keyName;
        std::string keyValue;
    };
    // All the changes in memory, then one save: the record is written whole or not at all.
    static bool SetXml(const std::string& name, const std::string& nodePath, const std::string& idName,
                       const std::vector<Change>& changes);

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
    // A fault of the save folder itself (full, read-only, a file in its place) is logged
    // once a run, as that, rather than once for every document.
    static void WriteCopy(const std::string& name, const pugi::xml_document& document);
    // The first saved copy of a document read from its built-in default: when it cannot be
    // written the failure is reported and play goes on from the default, unsaved.
    static void WriteFirstCopy(const std::string& name, const pugi::xml_document& document);
    // Raises XmlDataError when a record with a schema does not read whole, so is not to be saved.
    static void CheckSavable(const std::string& name, const pugi::xml_document& document);
    // Records "save_failed" in the events file and raises OnSaveFailed.
    static void ReportSaveFailure(const std::string& name, const std::string& reason);

private:
    static inline bool folderFaultTold_ = false;
    static bool SetWhere(const std::string& name, const std::string& nodePath, const std::string& idName,
                         const std::vector<Change>& changes);
};
