#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// An asset kept as its bytes: text, data tables, or media no loader claims yet.
struct RawAsset {
    std::string name;
    std::vector<uint8_t> bytes;

    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

} // namespace eng
