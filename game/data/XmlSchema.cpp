/*
 * Holds the table of rules for the saved records and applies it to parsed documents. Find picks a
 * schema by exact document name; CheckWhole walks the elements that schema selects and passes
 * integers to ReadInt, while FallbackOf and Clamp answer for one attribute without a document. The
 * table is built once and stays constant, so the pointers handed out remain valid for the run.
 * Faults leave through XmlDataError::Raise, so a check that returns has passed.
 */
#include "game/data/XmlSchema.h"

#include <algorithm>
#include <array>

#include "game/data/XmlDataError.h"
#include "game/data/XmlText.h"

namespace {
constexpr int kBillion = 1'000'000'000;
constexpr int kMillion = 1'000'000;

using Rule = XmlSchema::Rule;
// A required integer; the arguments after the name are the lowest value, the highest and the
// fallback.
constexpr Rule Int(const char* a, int min, int max, int fallback) {
    return {a, true, true, min, max, fallback};
}
// An integer that may be absent, but is held to its range as soon as it is present.
constexpr Rule OptInt(const char* a, int min, int max, int fallback) {
    return {a, true, false, min, max, fallback};
}
// Text is checked for presence alone, so the zeros for range and fallback set no limit.
constexpr Rule Text(const char* a, bool required = true) {
    return {a, false, required, 0, 0, 0};
}

// The ranges are those README.md lists under "Saved values"; change both together.
const std::array<XmlSchema, 7>& Schemas() {
    // The array size must match the entries: a larger number would add empty schemas at the end, a
    // smaller one does not compile.
    static const std::array<XmlSchema, 7> schemas{{
        {"HeroInfo",
         "Infos",
         "/Infos/Info",
         {Int("hp", 1, kBillion, 500), Int("mp", 0, kBillion, 200), Int("atk", 0, kMillion, 25),
          Int("def", 0, kMillion, 5), Int("CHM", 0, kMillion, 3), Int("CMM", 0, kMillion, 2),
          Int("CAM", 0, kMillion, 22), Int("CDM", 0, kMillion, 45), Int("money", 0, kBillion, 0)}},
        {"SkillInfo",
         "Infos",
         "/Infos/skill",
         {Int("id", 0, kMillion, 0), Int("BS", 0, 1, 0), Int("LS", 0, 1, 0), Text("name", false),
          Int("CMV", 0, kMillion, 0), Int("CT", 0, 3600, 0), Int("BM", 0, kBillion, 0),
          Int("atkPoint", 0, 1000, 1)}},
        {"DrugInfo",
         "Infos",
         "/Infos/drug",
         {Int("id", 0, kMillion, 0), Text("spriteName"), Text("name"), Text("LS"), Text("type"),
          Int("value", 0, kMillion, 0), Int("BM", 0, kBillion, 0)}},
        {"KnapsackInfo",
         "Infos",
         "/Infos/grid",
         {Int("id", 0, 9999, 0), Int("childId", 0, kMillion, 0), Int("count", 0, kMillion, 0)}},
        {"levelLock",
         "Infos",
         "/Infos/Info",
         {OptInt("id", 0, 9999, 0), Text("name", false), Text("lock", false)}},
        {"MapInfo",
         "Infos",
         "/Infos/Info",
         {Int("levelId", 0, 9999, 0), OptInt("time", 1, 86400, 120), OptInt("mapId", 0, 999, 0),
          OptInt("music", 0, 999, 0), OptInt("course", 0, 1, 0), OptInt("combo", 0, kBillion, 0),
          OptInt("pctTime", 0, 100, 0), OptInt("pctHp", 0, 100, 0), OptInt("score", -kBillion, kBillion, 5)}},
        {"level_01", "levels", "/levels/level", {Text("id"), Text("name", false), Text("unlock", false)}},
    }};
    return schemas;
}
} // namespace

const XmlSchema* XmlSchema::Find(std::string_view document) {
    for (const XmlSchema& s : Schemas())
        if (s.document == document) return &s;
    return nullptr;
}

// The result points into this schema's own rules, so it lives as long as the schema does.
const XmlSchema::Rule* XmlSchema::RuleOf(std::string_view attribute) const {
    for (const Rule& r : rules)
        if (attribute == r.attribute) return &r;
    return nullptr;
}

int XmlSchema::FallbackOf(std::string_view attribute) const {
    const Rule* r = RuleOf(attribute);
    return r ? r->fallback : 0;
}

// With the SkillInfo rules, CT 5000 becomes 3600 and CT -1 becomes 0. Text attributes and
// attributes without a rule come back unchanged.
int XmlSchema::Clamp(std::string_view attribute, int value) const {
    const Rule* r = RuleOf(attribute);
    return r && r->integer ? std::clamp(value, r->min, r->max) : value;
}

void XmlSchema::CheckRoot(const pugi::xml_document& doc) const {
    const pugi::xml_node top = doc.document_element();
    if (root != top.name())
        XmlDataError::Raise(document, std::string("/") + top.name(), "",
                            "the root element is <" + std::string(top.name()) + ">, <" + root +
                                "> is expected");
}

// Stops at the first fault in document order and, within an element, in rule order.
void XmlSchema::CheckWhole(const pugi::xml_document& doc) const {
    CheckRoot(doc);
    for (const pugi::xpath_node& n : doc.select_nodes(elementPath.c_str())) {
        const pugi::xml_node e = n.node();
        for (const Rule& r : rules) {
            if (r.integer) {
                // An absent optional integer is skipped here, because ReadInt treats absence as a
                // fault.
                if (r.required || e.attribute(r.attribute)) ReadInt(e, r.attribute, document, &r);
            } else if (r.required && !e.attribute(r.attribute)) {
                XmlDataError::Raise(document, XmlText::PathOf(e), r.attribute, "is missing");
            }
        }
    }
}

int XmlSchema::ReadInt(const pugi::xml_node& element, const char* attribute, std::string_view document,
                       const Rule* rule) {
    // A missing attribute gives a null handle whose value is the empty string, so missing and
    // malformed values both fail the parse below.
    const pugi::xml_attribute a = element.attribute(attribute);
    int value = 0;
    if (!XmlText::TryParseInt(a.value(), value)) {
        std::string reason;
        // The handle tells the two apart: a present but empty attribute is reported as a bad
        // value, not as missing.
        if (a) {
            reason.append("\"").append(a.value()).append("\" is not a decimal integer");
        } else {
            reason = "is missing, an integer is needed";
        }
        XmlDataError::Raise(std::string(document), XmlText::PathOf(element), attribute, reason);
    }
    // Both bounds are allowed values. Without a rule, any int that parses is accepted.
    if (rule && (value < rule->min || value > rule->max))
        XmlDataError::Raise(std::string(document), XmlText::PathOf(element), attribute,
                            std::to_string(value) + " is out of its range " + std::to_string(rule->min) +
                                " to " + std::to_string(rule->max));
    return value;
}
