/*
 * Builds the what() text once and keeps file and line separately.
 */
#include "ParseError.h"

namespace rls {

ParseError::ParseError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), file_(file), line_(line) {}

} // namespace rls
