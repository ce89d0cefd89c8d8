#include "engine/core/LifeTable.h"

#include <mutex>
#include <new>
#include <vector>

namespace eng {

std::atomic<uint32_t> LifeTable::first_[kChunkSize];
std::atomic<uint32_t>* LifeTable::chunks_[kMaxChunks] = {LifeTable::first_};

namespace {

struct FreeSlots {
    std::mutex lock;
    std::vector<uint32_t> free;
    uint32_t used = 1; // slot 0 stays empty
};

FreeSlots& Slots() {
    // Never destroyed: owners may go during the program's own teardown.
    static FreeSlots* slots = new FreeSlots;
    return *slots;
}

} // namespace

void LifeTable::Take(uint32_t& slot, uint32_t& generation) {
    FreeSlots& s = Slots();
    std::lock_guard<std::mutex> hold(s.lock);
    if (!s.free.empty()) {
        slot = s.free.back();
        s.free.pop_back();
    } else {
        if (s.used == kChunkSize * kMaxChunks) throw std::bad_alloc();
        slot = s.used++;
        if ((slot & (kChunkSize - 1)) == 0)
            chunks_[slot >> kChunkBits] = new std::atomic<uint32_t>[kChunkSize]();
    }
    generation = Generation(slot);
}

void LifeTable::Release(uint32_t slot) {
    FreeSlots& s = Slots();
    std::lock_guard<std::mutex> hold(s.lock);
    auto& entry = chunks_[slot >> kChunkBits][slot & (kChunkSize - 1)];
    const uint32_t next = entry.load(std::memory_order_relaxed) + 1;
    entry.store(next, std::memory_order_relaxed);
    // A slot whose generations are spent is retired, so no stale copy can ever match again.
    if (next != kNoGeneration) s.free.push_back(slot);
}

} // namespace eng
