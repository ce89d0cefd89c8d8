#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/host/Host.h"

namespace eng {

// Remembers every call, for tests and for runs that want to see what a host would get.
class RecordingHost : public Host {
public:
    void Call(const std::string& method, int argument) override { calls.emplace_back(method, argument); }
    std::vector<std::pair<std::string, int>> calls;
};

} // namespace eng
