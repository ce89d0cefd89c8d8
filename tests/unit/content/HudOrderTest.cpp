#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "engine/core/Resources.h"

namespace {

// The play canvas draws its children in order: what follows the fighters on the street
// (enemy bars, the boss bar and warning) must come before every count and control.
TEST(HudOrder, TheStreetsUiDrawsUnderTheHud) {
    auto file = eng::Resources::Locate("Scenes/Play", {".xml"});
    ASSERT_FALSE(file.empty());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    pugi::xml_node canvas = doc.child("Scene").find_child_by_attribute("Object", "name", "Canvas");
    ASSERT_TRUE(canvas);
    std::vector<std::string> order;
    for (pugi::xml_node n : canvas.children())
        if (n.name() == std::string("Object") || n.name() == std::string("Instance"))
            order.push_back(n.attribute("name").as_string());
    auto at = [&](const std::string& name) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == name) return static_cast<int>(i);
        ADD_FAILURE() << "the play canvas has no \"" << name << "\"";
        return -1;
    };
    const int street = at("EnemyUI");
    for (const char* hud : {"Joystick", "Knapsack", "UI", "BattleButtons", "Fight", "PausePanel"})
        EXPECT_LT(street, at(hud)) << "\"" << hud << "\" draws under the enemy bars";
}

} // namespace
