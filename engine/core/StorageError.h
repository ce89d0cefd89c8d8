#pragma once

#include <stdexcept>
#include <string>

namespace eng {

// A file could not be read or written; the message names the file.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace eng
