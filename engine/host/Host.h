#pragma once

#include <string>

namespace eng {

// The application that hosts the game (the Android activity): it receives named calls
// with one integer argument. Desktop builds have none; tests install a recording one.
class Host {
public:
    virtual ~Host() = default;
    virtual void Call(const std::string& method, int argument) = 0;
};

} // namespace eng
