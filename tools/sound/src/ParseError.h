#pragma once

#include <stdexcept>
#include <string>

namespace rls {

// A recipe or note file mistake, reported as "file:line: message".
class ParseError : public std::runtime_error {
public:
    ParseError(const std::string& file, int line, const std::string& message);

    const std::string& file() const { return file_; }
    int line() const { return line_; }

private:
    std::string file_;
    int line_;
};

} // namespace rls
