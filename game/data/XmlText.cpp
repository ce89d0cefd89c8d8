/*
 * Parses strict integers and builds element paths from the node upward, so that faults can name
 * where they lie.
 */
#include "game/data/XmlText.h"

#include <charconv>

bool XmlText::TryParseInt(std::string_view text, int& out) {
    if (text.empty() || text.front() == '+') return false;
    const char* first = text.data();
    const char* last = first + text.size();
    // No whitespace is skipped, and the parse must reach the end: "12a" stops at the a and is
    // refused.
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last;
}

std::string XmlText::PathOf(const pugi::xml_node& element) {
    std::string path;
    // The climb stops at the document node.
    for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent()) {
        int index = 1;
        for (pugi::xml_node s = n.previous_sibling(n.name()); s; s = s.previous_sibling(n.name()))
            ++index;
        std::string step(1, '/');
        step.append(n.name());
        if (index > 1 || n.next_sibling(n.name())) step.append("[").append(std::to_string(index)).append("]");
        path.insert(0, step);
    }
    return path;
}
