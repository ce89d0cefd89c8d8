/*
 * Stops at the first broken rule and returns its reason; two dots are refused anywhere, so "a..b"
 * fails as well as a bare "..".
 */
#include "game/assets/CacheName.h"

std::string CacheName::Problem(std::string_view name) {
    if (name.empty()) return "is empty";
    if (name.find_first_of("/\\") != std::string_view::npos) return "holds a path separator";
    if (name.find("..") != std::string_view::npos) return "holds \"..\"";
    if (name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos)
        return "holds a character not allowed in file names";
    return {};
}
