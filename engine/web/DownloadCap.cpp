/*
 * Reads a size written as text into bytes, and turns a stated byte count into the limit for a
 * download.
 */
#include "engine/web/DownloadCap.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace eng {

std::optional<uint64_t> DownloadCap::ParseSize(std::string_view text) {
    auto trim = [](std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
            s.remove_suffix(1);
        return s;
    };
    text = trim(text);
    double number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars also reads "inf" and "nan", so these are refused here together with negative
    // numbers.
    if (ec != std::errc() || !std::isfinite(number) || number < 0) return std::nullopt;
    std::string unit(trim(std::string_view(end, static_cast<size_t>(text.data() + text.size() - end))));
    for (char& c : unit)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    double scale = 0;
    if (unit.empty() || unit == "b")
        scale = 1;
    else if (unit == "k" || unit == "kb" || unit == "kib")
        scale = 1024.0;
    else if (unit == "m" || unit == "mb" || unit == "mib")
        scale = 1024.0 * 1024;
    else if (unit == "g" || unit == "gb" || unit == "gib")
        scale = 1024.0 * 1024 * 1024;
    else
        return std::nullopt;
    // Rounds a fraction of a byte up: "7.3 MB" is 7654604.8 and gives 7654605.
    const double bytes = std::ceil(number * scale);
    if (bytes > 9.0e18) return std::nullopt; // past what an int64 holds
    return static_cast<uint64_t>(bytes);
}

uint64_t DownloadCap::For(std::optional<uint64_t> statedBytes) {
    if (!statedBytes) return kUnstated;
    const uint64_t stated = *statedBytes;
    // Returning here also keeps the sum below from overflowing on huge values. A stated 40 MiB
    // gives 50 MiB plus the slack, while 60 MiB would give over 75 MiB and is held to the ceiling
    // of 64.
    if (stated >= kCeiling) return kCeiling;
    const uint64_t cap = stated + stated / 4 + kSlack;
    return cap < kCeiling ? cap : kCeiling;
}

} // namespace eng
