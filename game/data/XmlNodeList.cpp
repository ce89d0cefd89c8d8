/*
 * Moves a parsed document and its selected nodes into one list.
 */
#include "game/data/XmlNodeList.h"

XmlNodeList::XmlNodeList(std::shared_ptr<pugi::xml_document> document, std::vector<pugi::xml_node> nodes)
    : document_(std::move(document)), nodes_(std::move(nodes)) {}
