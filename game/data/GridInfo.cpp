/*
 * Reads one saved grid from its XML element: the strict form calls the tolerant one and turns any
 * counted problem into an exception.
 */
#include "game/data/GridInfo.h"

#include "game/data/XmlDataError.h"
#include "game/data/XmlField.h"

GridInfo GridInfo::Read(const pugi::xml_node& element, std::string_view document) {
    int problems = 0;
    GridInfo info = Read(element, document, problems);
    // The partly read grid is dropped on failure; a caller that wants the good values uses the
    // form with a counter.
    if (problems > 0)
        throw XmlDataError(std::string(document), XmlField::PathOf(element), "",
                           "the grid does not read whole");
    return info;
}

GridInfo GridInfo::Read(const pugi::xml_node& element, std::string_view document, int& problems) {
    GridInfo info;
    info.id = XmlField::IntOr(element, "id", document, problems);
    info.childId = XmlField::IntOr(element, "childId", document, problems);
    info.count = XmlField::IntOr(element, "count", document, problems);
    return info;
}
