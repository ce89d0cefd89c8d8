#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

// How many bytes a download may bring: the size its list states plus a margin (stated sizes
// are rounded), or a fixed cap when none is stated; never more than a ceiling that keeps
// the game's memory in bounds whatever the server sends.
class DownloadCap {
public:
    static constexpr uint64_t kUnstated = 32ull << 20;
    static constexpr uint64_t kCeiling = 64ull << 20;
    static constexpr uint64_t kSlack = 64ull << 10;

    // "7.3 MB", "5 KB", "812 B", "4096": bytes, with binary units (K, KB, KiB, M, MB, MiB,
    // G, GB, GiB, any case). Empty for text that is not a size.
    static std::optional<uint64_t> ParseSize(std::string_view text);
    // The cap for a stated size (nullopt: none stated).
    static uint64_t For(std::optional<uint64_t> statedBytes);
};

} // namespace eng
