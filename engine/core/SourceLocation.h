/*
 * Gives code one way to learn where it was called from: callers include this header and write
 * std::source_location, whichever branch supplies it.
 */
#pragma once

// std::source_location where the standard library lacks it (the web toolchain's libc++,
// clang 14): the same interface over the compiler's own builtins.
#if __has_include(<source_location>)
#include <source_location>
#else
#include <cstdint>

namespace std {
struct source_location {
    // The builtins are default arguments so that they are evaluated at the call to current(); in
    // the body they would name this header.
    static constexpr source_location current(const char* file = __builtin_FILE(),
                                             const char* function = __builtin_FUNCTION(),
                                             uint_least32_t line = __builtin_LINE(),
                                             uint_least32_t column = __builtin_COLUMN()) noexcept {
        source_location here;
        here.file_ = file;
        here.function_ = function;
        here.line_ = line;
        here.column_ = column;
        return here;
    }
    constexpr source_location() noexcept = default;
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr uint_least32_t line() const noexcept { return line_; }
    constexpr uint_least32_t column() const noexcept { return column_; }

private:
    // A default-built location has empty strings, not null, so its names can be printed directly.
    const char* file_ = "";
    const char* function_ = "";
    uint_least32_t line_ = 0;
    uint_least32_t column_ = 0;
};
} // namespace std
#endif
