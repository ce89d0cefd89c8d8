/*
 * Claims a LifeTable slot on construction and releases it once, at the first reset() or
 * destruction.
 */
#include "engine/core/LifeToken.h"

#include "engine/core/LifeTable.h"

namespace eng {

LifeToken::LifeToken() {
    LifeTable::Take(slot_, generation_);
}

LifeToken::~LifeToken() {
    reset();
}

void LifeToken::reset() {
    if (!alive_) return;
    alive_ = false;
    LifeTable::Release(slot_);
}

} // namespace eng
