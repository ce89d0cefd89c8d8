#include "game/data/GridInfo.h"

#include "game/data/XmlField.h"

GridInfo GridInfo::Read(const pugi::xml_node& element, std::string_view document) {
    GridInfo info;
    info.id = XmlField::Int(element, "id", document);
    info.childId = XmlField::Int(element, "childId", document);
    info.count = XmlField::Int(element, "count", document);
    return info;
}
