#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

// How the documents write what their readers and their schemas both need: strict decimal
// integers and element paths. Below both, so neither reaches into the other for them.
class XmlText {
public:
    XmlText() = delete;

    // Strict decimal: an optional '-' and digits, nothing else, within int.
    static bool TryParseInt(std::string_view text, int& out);
    // "/Infos/Info[2]": a step with same-named siblings counts them from 1.
    static std::string PathOf(const pugi::xml_node& element);
};
