#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Whole-number arithmetic on values that come from saves or content: the result stops at
// the ends of int instead of overflowing, and a float that is NaN reads as 0.
class SafeInt {
public:
    SafeInt() = delete;

    static constexpr int Clamp(std::int64_t v) {
        constexpr std::int64_t lo = std::numeric_limits<int>::min();
        constexpr std::int64_t hi = std::numeric_limits<int>::max();
        return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
    }
    static constexpr int Add(int a, int b) { return Clamp(std::int64_t{a} + b); }
    static constexpr int Sub(int a, int b) { return Clamp(std::int64_t{a} - b); }
    static constexpr int Mul(int a, int b) { return Clamp(std::int64_t{a} * b); }
    // Truncates toward zero like a cast, within int.
    static int FromFloat(double v) {
        if (std::isnan(v)) return 0;
        if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
        if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
        return static_cast<int>(v);
    }
};
