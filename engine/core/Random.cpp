#include "engine/core/Random.h"

namespace eng {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(20261223u);
    return engine;
}

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Plain modulo keeps results identical across standard libraries; the bias is negligible here.
    return static_cast<int>(minInclusive + static_cast<int64_t>(Engine()() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 24 bits over [0, 2^24 - 1] so that both 0 and 1 can come out.
    uint64_t bits = Engine()() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

} // namespace eng
