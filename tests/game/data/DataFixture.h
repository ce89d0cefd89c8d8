/*
 * Isolates each data test from the real save folder and from other tests by redirecting the
 * engine's global storage path, resource roots and log sink into a temporary folder and a member
 * list. SetUp remembers the roots and sink it replaces and TearDown puts them back, so a derived
 * fixture that overrides either must call the base. In between, tests plant a default or a saved
 * copy, run the code under test, then look at the files and at the collected errors.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Storage.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

// A fresh save folder (not yet created) and a built-in resources root of our own for each
// test; error lines of the log are collected.
class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // string holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "rl-data-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        saves = root / "saves";
        builtIn = root / "Resources";
        // Only the resources side is created. The save folder is left to the code under test, so a
        // test can tell that nothing was written.
        fs::create_directories(builtIn / "xml");
        // Must be read before SetRoot, or TearDown would restore the temporary folder.
        previousRoots = eng::Resources::Roots();
        eng::Resources::SetRoot(builtIn);
        eng::Storage::SetPersistentDataPath(saves);
        // The sink captures this fixture, so it must not stay installed after the fixture is gone.
        // Lines below error level are dropped.
        previousSink = eng::Log::SetSink([this](eng::LogLevel level, const std::string& line) {
            if (level == eng::LogLevel::Error) errors.push_back(line);
        });
    }

    void TearDown() override {
        // The world is emptied while the test's sink and paths are still in place, so whatever
        // components do on their way out stays inside the test.
        eng::World::Get().Clear();
        eng::EventLog::Close();
        // Both fault switches are turned off here too, because an assertion that ends a test early
        // could leave one on for the next test.
        eng::Storage::SetFaultBeforeRename(false);
        eng::Storage::SetFaultOnWrite(false);
        eng::Log::SetSink(previousSink);
        eng::Resources::SetRoots(previousRoots);
        // With an error code the removal does not throw, so a failed cleanup does not fail the
        // test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Call it after the base SetUp, which would otherwise set the root back to the temporary
    // folder.
    void UseShippedResources() { eng::Resources::SetRoot(RL_SOURCE_RESOURCES); }

    // Missing parent folders are created, so a copy can be planted before the save folder exists.
    // Binary mode keeps the bytes equal to the text on every platform.
    static void WriteText(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string; use HasCopy where missing and empty
    // must be told apart.
    static std::string ReadText(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    void WriteDefault(const std::string& name, const std::string& text) {
        WriteText(builtIn / "xml" / (name + ".xml"), text);
    }
    fs::path CopyPath(const std::string& name) const { return saves / (name + ".xml"); }
    void WriteCopy(const std::string& name, const std::string& text) { WriteText(CopyPath(name), text); }
    std::string ReadCopy(const std::string& name) const { return ReadText(CopyPath(name)); }
    bool HasCopy(const std::string& name) const { return fs::exists(CopyPath(name)); }

    // Names of the files in the save folder, sorted.
    std::vector<std::string> SavedFiles() const {
        std::vector<std::string> names;
        // Iterating a missing folder would throw, and a missing folder is the expected result when
        // nothing was saved.
        if (!fs::exists(saves)) return names;
        // Lists one level only: a subfolder appears by its name and its contents do not.
        for (const auto& entry : fs::directory_iterator(saves))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Error lines of the log that mention every given text.
    int ErrorsMentioning(std::initializer_list<std::string> texts) const {
        int count = 0;
        for (const std::string& line : errors) {
            bool all = true;
            // All texts must occur in the same line, in any order. A line counts once however
            // often they occur in it.
            for (const std::string& t : texts)
                all = all && line.find(t) != std::string::npos;
            count += all ? 1 : 0;
        }
        return count;
    }

    fs::path root;
    fs::path saves;
    fs::path builtIn;
    std::vector<fs::path> previousRoots;
    eng::Log::Sink previousSink;
    std::vector<std::string> errors;
};
