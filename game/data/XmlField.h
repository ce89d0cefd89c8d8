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
    // Raises XmlDataError naming the document, the element's path and the attribute, also
    // for a number outside the range the document's schema gives it.
    static int Int(const pugi::xml_node& element, const char* attribute, std::string_view document);
    // As Int, but a bad value is logged, counted in `problems` and read as the nearest end of
    // its range, or as the schema's fallback when it is no number; the record reads on.
    static int IntOr(const pugi::xml_node& element, const char* attribute, std::string_view document,
                     int& problems);
    // As RequiredText, logged and counted in `problems` instead of raised; absent reads as "".
    static std::string TextOr(const pugi::xml_node& element, const char* attribute, std::string_view document,
                              int& problems);
    // As Text, but an absent attribute is an error.
    static std::string RequiredText(const pugi::xml_node& element, const char* attribute,
                                    std::string_view document);
    // Strict decimal: an optional '-' and digits, nothing else, within int.
    static bool TryParseInt(std::string_view text, int& out);
    // "/Infos/Info[2]": a step with same-named siblings counts them from 1.
    static std::string PathOf(const pugi::xml_node& element);
};
