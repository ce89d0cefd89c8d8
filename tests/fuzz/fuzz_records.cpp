// The saved-record readers on any bytes: each record is parsed as the game parses its
// saved copy, read value by value as its reader does, and checked as a save would be.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/core/StorageError.h"
#include "game/data/DrugInfo.h"
#include "game/data/GridInfo.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"
#include "game/data/XmlSchema.h"

namespace {
const char* const kRecords[] = {"HeroInfo",  "SkillInfo", "DrugInfo", "KnapsackInfo",
                                "levelLock", "MapInfo",   "level_01"};

void ReadAll(const XmlSchema& schema, const pugi::xml_document& doc) {
    int problems = 0;
    for (const pugi::xpath_node& n : doc.select_nodes(schema.elementPath.c_str())) {
        const pugi::xml_node e = n.node();
        if (schema.document == "DrugInfo") (void)DrugInfo::Read(e, schema.document, problems);
        if (schema.document == "KnapsackInfo") (void)GridInfo::Read(e, schema.document, problems);
        for (const XmlSchema::Rule& r : schema.rules) {
            if (r.integer)
                (void)XmlField::IntOr(e, r.attribute, schema.document, problems);
            else
                (void)XmlField::Text(e, r.attribute);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetSink([](eng::LogLevel, const std::string&) {});
    // A memory-backed folder where there is one: every input is written as a saved copy.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const auto dir = base / ("rl-fuzz-records-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::Storage::SetPersistentDataPath(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the record, the rest is its saved copy.
    const char* name = kRecords[data[0] % (sizeof kRecords / sizeof kRecords[0])];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        eng::Storage::WriteFileAtomic(XmlManager::PersistentPath(name), text);
        auto doc = XmlManager::ParseCopy(name);
        const XmlSchema* schema = XmlSchema::Find(name);
        ReadAll(*schema, *doc);
        XmlManager::CheckSavable(name, *doc);
        (void)XmlManager::SelectElements(*doc, name, schema->elementPath);
    } catch (const XmlDataError&) {
    } catch (const eng::StorageError&) {
    }
    return 0;
}
