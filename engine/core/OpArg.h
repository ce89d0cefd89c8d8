#pragma once

#include <string>
#include <variant>

namespace eng {

// The argument of a named operation: none, or one int, float, string or bool.
using OpArg = std::variant<std::monostate, int, float, std::string, bool>;

} // namespace eng
