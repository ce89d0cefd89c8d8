#pragma once

#include <cstdint>

#include "engine/core/LifeTable.h"
#include "engine/core/LifeToken.h"

namespace eng {

// Tells whether the owner of a LifeToken still lives, without keeping it alive. An empty
// one reads as expired.
class WeakLifeToken {
public:
    WeakLifeToken() = default;
    WeakLifeToken(const LifeToken& owner)
        : slot_(owner.slot_), generation_(owner.alive_ ? owner.generation_ : LifeTable::kNoGeneration) {}

    bool expired() const { return LifeTable::Generation(slot_) != generation_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = LifeTable::kNoGeneration;
};

} // namespace eng
