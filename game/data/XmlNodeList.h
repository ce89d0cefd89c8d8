#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <pugixml.hpp>

// The elements a node path selected, in document order. The list keeps its parsed
// document alive, but nothing else does: changing the elements changes nothing on disk.
class XmlNodeList {
public:
    using const_iterator = std::vector<pugi::xml_node>::const_iterator;

    XmlNodeList() = default;
    XmlNodeList(std::shared_ptr<pugi::xml_document> document, std::vector<pugi::xml_node> nodes);

    std::size_t size() const { return nodes_.size(); }
    bool empty() const { return nodes_.empty(); }
    pugi::xml_node operator[](std::size_t index) const { return nodes_.at(index); }
    const_iterator begin() const { return nodes_.begin(); }
    const_iterator end() const { return nodes_.end(); }

private:
    std::shared_ptr<pugi::xml_document> document_;
    std::vector<pugi::xml_node> nodes_;
};
