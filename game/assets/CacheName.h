#pragma once

#include <string>
#include <string_view>

// Names from the shipped documents become file names in the persistent folder; they
// must not reach outside it.
class CacheName {
public:
    // Empty when the name is usable, else why not.
    static std::string Problem(std::string_view name);
};
