/*
 * Checks how a size written as text becomes a byte count, and how that count becomes a limit for a
 * download. An unreadable size gives no value, and a missing value gets a fixed limit of its own.
 */
#include <gtest/gtest.h>

#include "engine/web/DownloadCap.h"

namespace {

using eng::DownloadCap;

TEST(DownloadCapTest, ReadsTheManifestsSizeTexts) {
    struct Case {
        const char* text;
        std::optional<uint64_t> bytes;
    };
    // Units count in steps of 1024, in either case, with or without the i, and a bare number means
    // bytes. Negative, non-finite and too large numbers give no value.
    const Case cases[] = {
        {"5 KB", 5 * 1024},
        {"7.3 MB", 7654605}, // 7.3 × 2^20, rounded up
        {"812 B", 812},
        {"4096", 4096},
        {" 2mib ", 2u << 20},
        {"1.5 GiB", 1610612736},
        {"0.5k", 512},
        {"", std::nullopt},
        {"big", std::nullopt},
        {"-3 KB", std::nullopt},
        {"3 parsecs", std::nullopt},
        {"nan MB", std::nullopt},
        {"1e30 GB", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DownloadCap::ParseSize(c.text), c.bytes);
    }
}

TEST(DownloadCapTest, AStatedSizeGetsAMarginAndEverythingStaysUnderTheCeiling) {
    EXPECT_EQ(DownloadCap::For(std::nullopt), DownloadCap::kUnstated);
    // The margin is a quarter of the stated size, here 1000, plus a fixed slack.
    EXPECT_EQ(DownloadCap::For(4000), 4000u + 1000u + DownloadCap::kSlack);
    // The shipped music bundle is 7.24 MiB against a stated "7.3 MB".
    EXPECT_GT(DownloadCap::For(DownloadCap::ParseSize("7.3 MB")), 7593235u);
    EXPECT_EQ(DownloadCap::For(uint64_t{60} << 20), DownloadCap::kCeiling);
    // The 64-bit type is needed, as shifting a plain 32-bit int by 40 is undefined.
    EXPECT_EQ(DownloadCap::For(uint64_t{1} << 40), DownloadCap::kCeiling);
    EXPECT_LE(DownloadCap::kUnstated, DownloadCap::kCeiling);
}

} // namespace
