#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

// One potion kind of "DrugInfo".
struct DrugInfo {
    int id = 0;
    std::string spriteName;
    std::string name;
    std::string LoadState;
    // "hp" or "mp".
    std::string type;
    // Points one potion restores.
    int value = 0;
    int buyMoney = 0;

    // Every attribute must be present; raises XmlDataError otherwise.
    static DrugInfo Read(const pugi::xml_node& element, std::string_view document = "DrugInfo");
    // Reads every attribute it can; each bad one is logged, counted and read as its fallback.
    static DrugInfo Read(const pugi::xml_node& element, std::string_view document, int& problems);
};
