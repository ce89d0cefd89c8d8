/*
 * Reads single attributes in a strict and a lenient form. The strict readers raise XmlDataError;
 * the lenient ones call the same checks, catch the error, count it and return a usable value, so a
 * caller can finish a record and still know it was not whole.
 */
#include "game/data/XmlField.h"

#include <algorithm>

#include "game/data/XmlDataError.h"
#include "game/data/XmlSchema.h"
#include "game/data/XmlText.h"

std::string XmlField::Text(const pugi::xml_node& element, const char* attribute) {
    return element.attribute(attribute).value();
}

int XmlField::Int(const pugi::xml_node& element, const char* attribute, std::string_view document) {
    const XmlSchema* schema = XmlSchema::Find(document);
    // Without a schema or a rule for the attribute, ReadInt gets null instead of a rule.
    return XmlSchema::ReadInt(element, attribute, document, schema ? schema->RuleOf(attribute) : nullptr);
}

int XmlField::IntOr(const pugi::xml_node& element, const char* attribute, std::string_view document,
                    int& problems) {
    const XmlSchema* schema = XmlSchema::Find(document);
    const XmlSchema::Rule* rule = schema ? schema->RuleOf(attribute) : nullptr;
    try {
        return XmlSchema::ReadInt(element, attribute, document, rule);
    } catch (const XmlDataError&) {
        // Logged where it was raised; the rest of the record is still read.
        ++problems;
    }
    int value = 0;
    // The text is parsed again to tell the two kinds of bad value apart: no number at all gives
    // the fallback, or 0 without a rule.
    if (!TryParseInt(element.attribute(attribute).value(), value)) return rule ? rule->fallback : 0;
    // With a range of 0 to 4, "9" reads as 4 and "-3" as 0.
    return std::clamp(value, rule->min, rule->max);
}

std::string XmlField::TextOr(const pugi::xml_node& element, const char* attribute, std::string_view document,
                             int& problems) {
    try {
        return RequiredText(element, attribute, document);
    } catch (const XmlDataError&) {
        ++problems;
    }
    return {};
}

std::string XmlField::RequiredText(const pugi::xml_node& element, const char* attribute,
                                   std::string_view document) {
    pugi::xml_attribute a = element.attribute(attribute);
    // Only absence is an error; an attribute present but empty passes and returns "".
    if (!a) XmlDataError::Raise(std::string(document), PathOf(element), attribute, "is missing");
    return a.value();
}

bool XmlField::TryParseInt(std::string_view text, int& out) {
    return XmlText::TryParseInt(text, out);
}

std::string XmlField::PathOf(const pugi::xml_node& element) {
    return XmlText::PathOf(element);
}
