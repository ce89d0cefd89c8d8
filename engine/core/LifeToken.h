#pragma once

#include <cstdint>

namespace eng {

// Held by an object or component: alive from construction until reset() or destruction,
// when every WeakLifeToken made from it expires.
class LifeToken {
public:
    LifeToken();
    ~LifeToken();
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

    void reset();
    explicit operator bool() const { return alive_; }

private:
    friend class WeakLifeToken;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool alive_ = true;
};

} // namespace eng
