/*
 * Keeps each document as one XML file in the persistent data folder, started from a built-in
 * default on first read. A read parses the file or the default, selects elements and returns them
 * together with their tree. A change parses the copy again, edits it in memory, checks it and
 * replaces the whole file, so a first read must have made the copy before SetXml can work. Bad
 * content travels as XmlDataError and file trouble as StorageError; SetXml turns both into a
 * report and false, while GetXml lets XmlDataError reach its caller.
 */
#include "game/data/XmlManager.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Storage.h"
#include "engine/core/StorageError.h"
#include "game/data/IOUntility.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlSchema.h"

namespace {
std::shared_ptr<pugi::xml_document> Parse(const std::string& name, const std::string& source,
                                          const std::string& text) {
    auto document = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result result = document->load_buffer(text.data(), text.size());
    if (!result || !document->document_element()) {
        int line = 1, column = 1;
        // The parser's offset is held between 0 and the text size, so the loop below stays inside
        // the text.
        const auto end = std::min<std::size_t>(
            static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0)), text.size());
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        XmlDataError::Raise(name, "", "",
                            "not well-formed XML in " + source + " at line " + std::to_string(line) +
                                ", column " + std::to_string(column) + ": " + result.description());
    }
    // Documents without a schema skip the root check and are accepted once well-formed.
    if (const XmlSchema* schema = XmlSchema::Find(name)) schema->CheckRoot(*document);
    return document;
}
} // namespace

std::string XmlManager::PersistentPath(const std::string& name) {
    std::string folder = eng::Storage::PersistentDataPath().generic_string();
    // Drops trailing slashes so that the join adds just one: "/data//" and "MapInfo" give
    // "/data/MapInfo.xml".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + "/" + name + ".xml";
}

std::shared_ptr<pugi::xml_document> XmlManager::ParseDefault(const std::string& name) {
    const std::string resource = "xml/" + name;
    std::optional<std::string> text = eng::Resources::LoadText(resource);
    if (!text) XmlDataError::Raise(name, "", "", "no built-in default \"" + resource + "\"");
    return Parse(name, "built-in \"" + resource + "\"", *text);
}

std::shared_ptr<pugi::xml_document> XmlManager::ParseCopy(const std::string& name) {
    const std::string path = PersistentPath(name);
    std::optional<std::string> text = eng::Storage::ReadFile(path);
    // There is no fall back to the default here; callers that can do without a copy test for the
    // file first.
    if (!text) XmlDataError::Raise(name, "", "", "cannot open the saved copy \"" + path + "\"");
    return Parse(name, "\"" + path + "\"", *text);
}

std::vector<pugi::xml_node> XmlManager::SelectElements(const pugi::xml_document& document,
                                                       const std::string& name, const std::string& nodePath) {
    pugi::xpath_node_set selected;
    try {
        // Paths starting with "/" are resolved from the document root, although the query is run
        // on the root element.
        selected = document.document_element().select_nodes(nodePath.c_str());
    } catch (const pugi::xpath_exception& e) {
        XmlDataError::Raise(name, nodePath, "", std::string("not a node path: ") + e.what());
    }
    // XPath results have no guaranteed order; sorting puts them in document order, which callers
    // rely on when a later element wins.
    selected.sort();
    std::vector<pugi::xml_node> elements;
    elements.reserve(selected.size());
    for (const pugi::xpath_node& n : selected) {
        // An attribute match has a null node, so it fails this test too, and the error then names
        // the attribute.
        if (n.node().type() != pugi::node_element)
            XmlDataError::Raise(name, nodePath, n.attribute() ? n.attribute().name() : "",
                                "the node path selects something that is not an element");
        elements.push_back(n.node());
    }
    return elements;
}

std::string XmlManager::Markup(const pugi::xml_document& document) {
    std::ostringstream out;
    // Raw format adds no indentation or line breaks. Comments and the layout between elements were
    // already dropped by the default parse, so a saved copy does not keep those of its source.
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

void XmlManager::CheckSavable(const std::string& name, const pugi::xml_document& document) {
    // A record that does not read whole would be written back from what was half-read:
    // its file is kept byte for byte until it is mended.
    const XmlSchema* schema = XmlSchema::Find(name);
    // A document without a schema has nothing to be checked against and may be saved.
    if (!schema) return;
    try {
        schema->CheckWhole(document);
    } catch (const XmlDataError& e) {
        // Raised anew with the same location, so that the message also says the file was left
        // alone.
        XmlDataError::Raise(e.document(), e.element(), e.attribute(),
                            e.reason() + "; not saved, the file is kept as it is");
    }
}

// Records the failure and tells the listeners. WriteCopy only throws, so each caller that catches
// a failed save makes this call itself.
void XmlManager::ReportSaveFailure(const std::string& name, const std::string& reason) {
    eng::EventLog::Record("save_failed", {{"doc", name}, {"reason", reason}});
    OnSaveFailed.Raise(name, reason);
}

void XmlManager::WriteCopy(const std::string& name, const pugi::xml_document& document) {
    try {
        IOUntility::CreateFile(PersistentPath(name), Markup(document));
    } catch (const eng::StorageError& e) {
        // A failure that is no disk fault is logged each time. A disk fault would repeat with
        // every save, so the flag lets only the first one into the error log.
        if (!e.isDiskFault()) {
            eng::Log::Error("document \"" + name + "\": not saved: " + e.what());
        } else if (!folderFaultTold_) {
            folderFaultTold_ = true;
            eng::Log::Error(eng::StorageError::FolderMessage(eng::Storage::PersistentDataPath(), e.kind()) +
                            "; nothing is saved until it is mended (" + e.what() + ")");
        }
        // Thrown in every case, also when the log stayed silent, so the caller can still report
        // this save.
        throw;
    }
}

void XmlManager::WriteFirstCopy(const std::string& name, const pugi::xml_document& document) {
    try {
        WriteCopy(name, document);
    } catch (const eng::StorageError& e) {
        // The error ends here: the reader goes on with the default it has in memory, and as long
        // as no file exists, the next read tries to make the copy again.
        ReportSaveFailure(name, e.what());
    }
}

XmlNodeList XmlManager::GetXml(const std::string& name, const std::string& nodePath, bool canDelete) {
    const std::string path = PersistentPath(name);
    const bool hasCopy = IOUntility::isFileExists(path);
    std::shared_ptr<pugi::xml_document> document = hasCopy ? ParseCopy(name) : ParseDefault(name);
    // Selecting before the first copy is written keeps a bad node path from leaving a file.
    std::vector<pugi::xml_node> elements = SelectElements(*document, name, nodePath);
    if (!hasCopy) WriteFirstCopy(name, *document);
    // Deleting the file does not touch the parsed tree, so the returned elements stay usable; the
    // next read starts from the default again.
    if (canDelete) IOUntility::DeleteFile(path);
    // The nodes are only handles into the document, so the tree is handed over with them and must
    // outlive them.
    return XmlNodeList(std::move(document), std::move(elements));
}

pugi::xml_document XmlManager::GetXmlDoc(const std::string& name) {
    pugi::xml_document document;
    // Copies the built-in default's tree into a document the caller owns; the saved copy is
    // neither read nor changed.
    document.reset(*ParseDefault(name));
    return document;
}

bool XmlManager::SetXml(const std::string& name, const std::string& nodePath, const std::string& idName,
                        int id, const std::string& keyName, const std::string& keyValue) {
    return SetWhere(name, nodePath, idName, {{id, keyName, keyValue}});
}

bool XmlManager::SetXml(const std::string& name, const std::string& nodePath, int id,
                        const std::string& keyName, const std::string& keyValue) {
    return SetWhere(name, nodePath, "id", {{id, keyName, keyValue}});
}

bool XmlManager::SetXml(const std::string& name, const std::string& nodePath, const std::string& keyName,
                        const std::string& keyValue) {
    // An empty id makes the change apply to every selected element; the "id" name is then not
    // used.
    return SetWhere(name, nodePath, "id", {{std::nullopt, keyName, keyValue}});
}

bool XmlManager::SetXml(const std::string& name, const std::string& nodePath, const std::string& idName,
                        const std::vector<Change>& changes) {
    return SetWhere(name, nodePath, idName, changes);
}

bool XmlManager::SetWhere(const std::string& name, const std::string& nodePath, const std::string& idName,
                          const std::vector<Change>& changes) {
    // The whole walk runs in memory before the one save, so a failure leaves the file as it was.
    std::vector<int> changed(changes.size(), 0);
    try {
        std::shared_ptr<pugi::xml_document> document = ParseCopy(name);
        CheckSavable(name, *document);
        const std::vector<pugi::xml_node> elements = SelectElements(*document, name, nodePath);
        for (std::size_t i = 0; i < changes.size(); ++i) {
            const Change& c = changes[i];
            // Ids are compared as text: 7 becomes "7", which matches neither "07" nor an element
            // without the attribute.
            const std::string idText = c.id ? std::to_string(*c.id) : std::string();
            for (pugi::xml_node element : elements) {
                if (c.id && idText != element.attribute(idName.c_str()).value()) continue;
                pugi::xml_attribute attribute = element.attribute(c.keyName.c_str());
                // A missing attribute is added, so a change can also introduce a key the element
                // did not have.
                if (!attribute) attribute = element.append_attribute(c.keyName.c_str());
                attribute.set_value(c.keyValue.c_str());
                ++changed[i];
            }
        }
        // A value the next read would refuse is not written either.
        CheckSavable(name, *document);
        // Reached even when no element matched; the document is then written back with its values
        // unchanged and the result is still true.
        WriteCopy(name, *document);
    } catch (const XmlDataError& e) {
        // Logged where it was raised.
        ReportSaveFailure(name, e.what());
        return false;
    } catch (const eng::StorageError& e) {
        ReportSaveFailure(name, e.what());
        return false;
    }
    // Recorded only after the write succeeded, one entry per change; an "elements" count of 0
    // shows that an id matched nothing.
    for (std::size_t i = 0; i < changes.size(); ++i)
        eng::EventLog::Record("save", {{"doc", name},
                                       {"attr", changes[i].keyName},
                                       {"value", changes[i].keyValue},
                                       {"elements", changed[i]}});
    return true;
}
