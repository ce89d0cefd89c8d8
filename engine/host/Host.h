#pragma once

#include <string>

namespace eng {

// What a host may or may not be able to show; screens that offer one ask first.
enum class HostFeature : int { VideoAds, MoreGames };

// The application that hosts the game (the Android activity): it receives named calls
// with one integer argument and answers, when it does, with host messages. Desktop
// builds have none; tests install a recording one.
class Host {
public:
    virtual ~Host() = default;
    virtual void Call(const std::string& method, int argument) = 0;
    // Whether it can show the feature now; a host that cannot say, cannot.
    virtual bool Can(HostFeature /*feature*/) { return false; }
};

} // namespace eng
