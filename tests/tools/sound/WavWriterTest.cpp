/*
 * Checks the WAV bytes that WavWriter produces, field by field at fixed offsets, and then that
 * WavReader turns them back into the same samples. Everything happens in memory through Encode and
 * Decode. U32 and U16 assemble the little-endian numbers by hand, so the result does not depend on
 * the byte order of the machine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/sound/src/WavReader.h"
#include "tools/sound/src/WavWriter.h"

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is widened to unsigned before the shift, because as an int a value of 128 or
    // more would reach the sign bit. Bytes 22 56 00 00 in hex give 0x5622 = 22050.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(WavWriterTest, HeaderDescribes16BitMonoPcm) {
    const std::vector<float> samples(1000, 0.0f);
    const auto b = rls::WavWriter::Encode(samples, 22050);
    // 44 header bytes plus 1000 samples of 2 bytes. Stopping here on a wrong size keeps the fixed
    // offsets below inside the buffer.
    ASSERT_EQ(b.size(), 44u + 2000u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own tag and size field, so it is the file size less 8.
    EXPECT_EQ(U32(b, 4), 36u + 2000u);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32(b, 16), 16u);    // format chunk size
    EXPECT_EQ(U16(b, 20), 1);      // PCM
    EXPECT_EQ(U16(b, 22), 1);      // mono
    EXPECT_EQ(U32(b, 24), 22050u); // sample rate
    EXPECT_EQ(U32(b, 28), 44100u); // bytes per second
    EXPECT_EQ(U16(b, 32), 2);      // block align
    EXPECT_EQ(U16(b, 34), 16);     // bits
    EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
    EXPECT_EQ(U32(b, 40), 2000u);
}

TEST(WavWriterTest, SamplesAreRoundedLittleEndianAndClamped) {
    const auto b = rls::WavWriter::Encode({1.0f, -1.0f, 0.5f, 3.0f, -3.0f}, 44100);
    EXPECT_EQ(static_cast<std::int16_t>(U16(b, 44)), 32767);
    EXPECT_EQ(static_cast<std::int16_t>(U16(b, 46)), -32767);
    // 0.5 * 32767 is 16383.5, so 16384 shows rounding where truncation would give 16383. The scale
    // is symmetric, which is why -1 gives -32767 and not -32768.
    EXPECT_EQ(static_cast<std::int16_t>(U16(b, 48)), 16384);
    EXPECT_EQ(static_cast<std::int16_t>(U16(b, 50)), 32767);
    EXPECT_EQ(static_cast<std::int16_t>(U16(b, 52)), -32767);
}

TEST(WavWriterTest, ReaderReadsBackWhatWasWritten) {
    const std::vector<float> samples{0.0f, 0.25f, -0.75f, 0.999f};
    const auto bytes = rls::WavWriter::Encode(samples, 44100);
    const auto sound = rls::WavReader::Decode(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    EXPECT_EQ(sound.sampleRate, 44100);
    ASSERT_EQ(sound.samples.size(), samples.size());
    // One 16-bit step is allowed as error, since the stored values are rounded.
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(sound.samples[i], samples[i], 1.0 / 32767);
}

} // namespace
