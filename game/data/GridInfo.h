#pragma once

#include <string_view>

#include <pugixml.hpp>

// The saved content of one pack or quick-slot grid in "KnapsackInfo".
struct GridInfo {
    int id = 0;
    // Potion id in the grid; 0 when empty.
    int childId = 0;
    int count = 0;

    // Raises XmlDataError when an attribute is missing or not an integer.
    static GridInfo Read(const pugi::xml_node& element, std::string_view document = "KnapsackInfo");
    // Reads every attribute it can; each bad one is logged, counted and read as its fallback.
    static GridInfo Read(const pugi::xml_node& element, std::string_view document, int& problems);
};
