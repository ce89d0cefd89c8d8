/*
 * Reads the prefab and build scene files as plain XML and checks that an Object carrying a Button,
 * Toggle or Slider component also carries a PlayButtonSound. The test first gathers the file
 * paths, prefabs from the resource listing and scenes from the build list, then hands each one
 * that is not exempt to CheckFile. Nothing is built in the world, so an object is judged only by
 * the components written directly under it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "support/WorldFixture.h"

#include <pugixml.hpp>

namespace {

// Every button, toggle and slider a player presses clicks: a PlayButtonSound beside it.
// The battle buttons are held through a fight and stay silent.
class ButtonSound : public WorldFixture {};

bool Exempt(const std::string& file) {
    return file.find("BattleButtons") != std::string::npos;
}

// A failed ASSERT leaves only this function: an unreadable file is reported and the caller goes on
// to the next one.
void CheckFile(const std::string& file) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str())) << file;
    for (const pugi::xpath_node& found : doc.select_nodes("//Object")) {
        const pugi::xml_node object = found.node();
        bool pressable = false, clicks = false;
        for (const pugi::xml_node c : object.children("Component")) {
            const std::string type = c.attribute("type").value();
            pressable |= type == "Button" || type == "Toggle" || type == "Slider";
            clicks |= type == "PlayButtonSound";
        }
        EXPECT_TRUE(!pressable || clicks)
            << file << ": object \"" << object.attribute("name").value() << "\" has no PlayButtonSound";
    }
}

TEST_F(ButtonSound, EveryPressableObjectClicks) {
    std::vector<std::string> files;
    for (const auto& path : eng::Resources::ListAll("Prefabs", eng::Prefab::ResourceExtensions()))
        files.push_back(eng::Resources::Locate(path, eng::Prefab::ResourceExtensions()).string());
    ASSERT_TRUE(eng::SceneManager::LoadBuildList());
    for (const auto& scene : eng::SceneManager::BuildScenes())
        files.push_back(eng::Resources::Locate(scene.file, {".xml"}).string());
    // Guards against a listing that finds almost nothing, which would let the loop below pass
    // without checking anything.
    ASSERT_GT(files.size(), 10u);
    int checked = 0;
    for (const std::string& file : files) {
        ASSERT_FALSE(file.empty());
        if (Exempt(file)) continue;
        CheckFile(file);
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

} // namespace
