/*
 * Reads one potion from its XML element, either strictly or with fallbacks. The strict form runs
 * the tolerant one with its own counter and throws if anything was counted.
 */
#include "game/data/DrugInfo.h"

#include "game/data/XmlDataError.h"
#include "game/data/XmlField.h"

DrugInfo DrugInfo::Read(const pugi::xml_node& element, std::string_view document) {
    int problems = 0;
    DrugInfo info = Read(element, document, problems);
    if (problems > 0)
        throw XmlDataError(std::string(document), XmlField::PathOf(element), "",
                           "the potion does not read whole");
    return info;
}

// The count is not reset here, so a caller can total it over several elements.
DrugInfo DrugInfo::Read(const pugi::xml_node& element, std::string_view document, int& problems) {
    DrugInfo info;
    info.id = XmlField::IntOr(element, "id", document, problems);
    info.spriteName = XmlField::TextOr(element, "spriteName", document, problems);
    info.name = XmlField::TextOr(element, "name", document, problems);
    info.LoadState = XmlField::TextOr(element, "LS", document, problems);
    info.type = XmlField::TextOr(element, "type", document, problems);
    info.value = XmlField::IntOr(element, "value", document, problems);
    info.buyMoney = XmlField::IntOr(element, "BM", document, problems);
    return info;
}
