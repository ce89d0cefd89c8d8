#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

// What a saved record must hold to be read whole: its root element, the elements that
// carry its values and, per attribute, whether it is needed and the range of a number.
// A document without a schema (a test's, a level's) is taken as it comes.
class XmlSchema {
public:
    struct Rule {
        const char* attribute;
        bool integer;
        bool required;
        int min;
        int max;
        // Used in play, never saved, when the value cannot be read.
        int fallback;
    };

    std::string document;
    std::string root;
    std::string elementPath;
    std::vector<Rule> rules;

    // Null for a document that has no schema.
    static const XmlSchema* Find(std::string_view document);
    // Null when the attribute has no rule.
    const Rule* RuleOf(std::string_view attribute) const;
    // The rule's fallback, or 0 for an attribute without a rule.
    int FallbackOf(std::string_view attribute) const;
    // The value brought into the attribute's range, so that a save writes only what reads back.
    int Clamp(std::string_view attribute, int value) const;

    // Raises XmlDataError when the root element has another name.
    void CheckRoot(const pugi::xml_document& document) const;
    // Raises XmlDataError, naming the element and the attribute, at the first value that
    // is missing, not a decimal integer or out of its range; the root is checked first.
    void CheckWhole(const pugi::xml_document& document) const;
    // Raises XmlDataError when the value is missing, not an integer or out of range.
    static int ReadInt(const pugi::xml_node& element, const char* attribute, std::string_view document,
                       const Rule* rule);
};
