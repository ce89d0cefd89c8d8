#pragma once

#include <atomic>
#include <cstdint>

namespace eng {

// One generation number per living object or component, kept side by side: asking whether
// a target still lives reads a few bytes of a small, warm table rather than a heap block of
// its own. A slot's generation moves on when its owner goes, so every weak copy of the
// owner's token then reads as expired; the slot may then serve a new owner.
class LifeTable {
public:
    static constexpr uint32_t kChunkBits = 12;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kMaxChunks = 4096;
    // Slot 0 is never handed out; its generation is never this.
    static constexpr uint32_t kNoGeneration = UINT32_MAX;

    static uint32_t Generation(uint32_t slot) {
        return chunks_[slot >> kChunkBits][slot & (kChunkSize - 1)].load(std::memory_order_relaxed);
    }
    // A free slot and its generation, for a new owner.
    static void Take(uint32_t& slot, uint32_t& generation);
    // The owner went: its weak copies expire and the slot is free again.
    static void Release(uint32_t slot);

private:
    // Chunks are never moved or freed, so a read needs no lock while slots come and go.
    static std::atomic<uint32_t> first_[kChunkSize];
    static std::atomic<uint32_t>* chunks_[kMaxChunks];
};

} // namespace eng
