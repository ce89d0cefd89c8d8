#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

// Reading attribute values of document elements. A missing attribute reads as "";
// numbers are strict decimal integers, so " 1", "1.0" and "" are errors, not 0.
class XmlField {
public:
    XmlField() = delete;

    static std::string Text(const pugi::xml_node& element, const char* attribute);
    // Raises XmlDataError naming the document, the element's path and the attribute.
    static int Int(const pugi::xml_node& element, const char* attribute, std::string_view document);
    // As Text, but an absent attribute is an error.
    static std::string RequiredText(const pugi::xml_node& element, const char* attribute,
                                    std::string_view document);
    // Strict decimal: an optional '-' and digits, nothing else, within int.
    static bool TryParseInt(std::string_view text, int& out);
    // "/Infos/Info[2]": a step with same-named siblings counts them from 1.
    static std::string PathOf(const pugi::xml_node& element);
};
