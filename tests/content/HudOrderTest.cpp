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

// The knapsack may open while the "FIGHT!" banner shows: it slides in over the banner.
TEST(HudOrder, TheKnapsackDrawsOverTheFightBanner) {
    auto file = eng::Resources::Locate("Scenes/Play", {".xml"});
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    int banner = -1, knapsack = -1, i = 0;
    for (pugi::xml_node n :
         doc.child("Scene").find_child_by_attribute("Object", "name", "Canvas").children()) {
        const std::string name = n.attribute("name").as_string();
        if (name == "FightBanner") banner = i;
        if (name == "Knapsack") knapsack = i;
        ++i;
    }
    ASSERT_GE(banner, 0);
    ASSERT_GE(knapsack, 0);
    EXPECT_LT(banner, knapsack);
}

} // namespace
