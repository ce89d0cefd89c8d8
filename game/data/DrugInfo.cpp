#include "game/data/DrugInfo.h"

#include "game/data/XmlField.h"

DrugInfo DrugInfo::Read(const pugi::xml_node& element, std::string_view document) {
    DrugInfo info;
    info.id = XmlField::Int(element, "id", document);
    info.spriteName = XmlField::RequiredText(element, "spriteName", document);
    info.name = XmlField::RequiredText(element, "name", document);
    info.LoadState = XmlField::RequiredText(element, "LS", document);
    info.type = XmlField::RequiredText(element, "type", document);
    info.value = XmlField::Int(element, "value", document);
    info.buyMoney = XmlField::Int(element, "BM", document);
    return info;
}
