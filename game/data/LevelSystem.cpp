/*
 * Reads and writes the level list through XmlManager's building blocks instead of its GetXml and
 * SetXml. Loading copies the elements into plain Level values, so nothing returned depends on the
 * parsed tree; changing a lock parses the saved copy again, edits it and writes it back.
 */
#include "game/data/LevelSystem.h"

#include "engine/core/EventLog.h"
#include "engine/core/StorageError.h"
#include "game/data/IOUntility.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"

namespace {
constexpr const char* kPath = "/levels/level";
}

std::vector<Level> LevelSystem::LoadLevels() {
    const std::string name = xmlName;
    const bool hasCopy = IOUntility::isFileExists(XmlManager::PersistentPath(name));
    auto document = hasCopy ? XmlManager::ParseCopy(name) : XmlManager::ParseDefault(name);
    const std::vector<pugi::xml_node> elements = XmlManager::SelectElements(*document, name, kPath);
    if (!hasCopy) XmlManager::WriteFirstCopy(name, *document);
    std::vector<Level> levels;
    levels.reserve(elements.size());
    for (const pugi::xml_node& e : elements) {
        Level level;
        level.ID = XmlField::Text(e, "id");
        level.Name = XmlField::Text(e, "name");
        // Only "1" unlocks here; a missing or any other value reads as locked.
        level.UnLock = XmlField::Text(e, "unlock") == "1";
        levels.push_back(std::move(level));
    }
    return levels;
}

void LevelSystem::SetLevels(int id, bool unlock) {
    const std::string name = xmlName;
    const std::string idText = std::to_string(id);
    const char* value = unlock ? "1" : "0";
    int changed = 0;
    try {
        auto document = XmlManager::ParseCopy(name);
        XmlManager::CheckSavable(name, *document);
        for (pugi::xml_node e : XmlManager::SelectElements(*document, name, kPath)) {
            // Compared as text, so an id of "07" does not match 7.
            if (idText != e.attribute("id").value()) continue;
            pugi::xml_attribute a = e.attribute("unlock");
            if (!a) a = e.append_attribute("unlock");
            a.set_value(value);
            ++changed;
        }
        // The file is rewritten even when no id matched; the record then shows 0 elements.
        XmlManager::WriteCopy(name, *document);
    } catch (const XmlDataError& e) {
        XmlManager::ReportSaveFailure(name, e.what());
        // Rethrown after the report, so callers must expect the exception, where
        // XmlManager::SetXml would return false.
        throw;
    } catch (const eng::StorageError& e) {
        XmlManager::ReportSaveFailure(name, e.what());
        throw;
    }
    eng::EventLog::Record("save",
                          {{"doc", name}, {"attr", "unlock"}, {"value", value}, {"elements", changed}});
}
