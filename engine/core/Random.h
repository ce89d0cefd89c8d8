#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The one seeded random source of a run. Integer draws exclude the upper bound,
// float draws include both ends.
class Random {
public:
    static void Seed(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value(); // 0..1 inclusive
    static std::mt19937_64& Engine();
};

} // namespace eng
