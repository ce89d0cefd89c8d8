#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/Host.h"
#include "engine/host/HostNative.h"

namespace eng {

// Remembers every call, for tests and for runs that want to see what a host would get.
// It can stand in for a real host: it shows the features it is given, and it answers a
// call with the messages listed for it, through the same native entry point as Android.
class RecordingHost : public Host {
public:
    struct Answer {
        std::string object, operation, value;
    };

    void Call(const std::string& method, int argument) override {
        calls.emplace_back(method, argument);
        auto it = answers.find(method);
        if (it == answers.end()) return;
        for (const Answer& a : it->second)
            RumbleLaneHostMessage(a.object.c_str(), a.operation.c_str(), a.value.c_str());
    }
    bool Can(HostFeature feature) override { return features.count(feature) > 0; }

    std::vector<std::pair<std::string, int>> calls;
    std::set<HostFeature> features;
    std::map<std::string, std::vector<Answer>> answers; // by host method name
};

} // namespace eng
