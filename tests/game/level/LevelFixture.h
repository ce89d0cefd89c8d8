/*
 * Gives level tests a world in which saves and events go to a temporary folder, so that a run
 * leaves the player's own saves alone. SetUp moves the save path before the first document is
 * read, because that read makes the saved copies. TearDown ends the world first, while the log and
 * the save path are still in place, and then puts the old path back.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/EventLog.h"
#include "engine/core/Storage.h"
#include "game/common/GameSetting.h"
#include "game/data/XmlManager.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

// A world with the shipped content, saves in a folder of its own and the events file open.
class LevelFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        savedData_ = eng::Storage::PersistentDataPath();
        eng::Storage::SetPersistentDataPath(dir_.path() / "saves");
        GameSetting::ResetToDefaults();
        eng::EventLog::Open((dir_.path() / "events.jsonl").string());
        // Writes need the saved copies, which the first read makes.
        for (const char* doc : {"levelLock", "MapInfo", "HeroInfo"})
            XmlManager::GetXml(doc, "/Infos/Info", false);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        eng::EventLog::Close();
        GameSetting::ResetToDefaults();
        eng::Storage::SetPersistentDataPath(savedData_);
    }
    // Closes the log before reading it, so that what was written is in the file, then sends later
    // events to a second file. A second call therefore still returns what came before the first
    // one.
    std::string Events() {
        eng::EventLog::Close();
        std::ifstream in(dir_.path() / "events.jsonl");
        std::ostringstream ss;
        ss << in.rdbuf();
        eng::EventLog::Open((dir_.path() / "events2.jsonl").string());
        return ss.str();
    }
    static int Count(const std::string& text, const std::string& needle) {
        int n = 0;
        // The search goes on one character after each hit, so overlapping matches count too: "aa"
        // is found twice in "aaa".
        for (size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1))
            ++n;
        return n;
    }
    // Returns an empty string when the document has no saved copy.
    std::string SavedCopy(const std::string& doc) {
        std::ifstream in(dir_.path() / "saves" / (doc + ".xml"));
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    TempDir dir_;

private:
    std::filesystem::path savedData_;
};
