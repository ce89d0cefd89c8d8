#pragma once

// std::from_chars for float and double where the standard library lacks them (libc++
// before 17, the web toolchain's). The web build includes this header in every source.
#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {
namespace rl_compat {
template <class T> from_chars_result FromChars(const char* first, const char* last, T& value) {
    // from_chars takes no blanks and no '+'; strtod would.
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
        return {first, errc::invalid_argument};
    const string text(first, last); // strtod needs an end
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {stop, errc{}};
}
} // namespace rl_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return rl_compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return rl_compat::FromChars(first, last, value);
}
} // namespace std
#endif
