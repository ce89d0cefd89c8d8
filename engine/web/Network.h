#pragma once

namespace eng {

enum class NetState { NotReachable = 0, Reachable = 1 };

// Whether the device can reach the internet. --offline (and tests) force it off.
class Network {
public:
    static NetState Reachability();
    static bool IsReachable() { return Reachability() != NetState::NotReachable; }
};

} // namespace eng
