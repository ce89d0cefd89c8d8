/*
 * Builds a complete WAV file in memory and can write it to disk, so audio tests need no recorded
 * sounds.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

// Mono 16-bit PCM sounds made in tests: a quiet square wave of the given length.
inline std::vector<uint8_t> SquareWav(float seconds, int16_t level = 500, uint32_t rate = 22050) {
    // Each sample takes two bytes: 0.1 s at 22050 Hz is 2205 samples and 4410 bytes.
    const uint32_t samples = static_cast<uint32_t>(static_cast<float>(rate) * seconds), bytes = samples * 2;
    std::vector<uint8_t> w;
    // WAV stores numbers lowest byte first; shifting gives that order on any machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    tag("RIFF");
    // The size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36.
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(bytes);
    // The sign flips every 50 samples, so a cycle is 100 samples, or 220.5 Hz at the default rate.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>((i / 50) % 2 ? level : -level));
    return w;
}

inline void WriteWav(const std::filesystem::path& file, float seconds, int16_t level = 500) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    auto bytes = SquareWav(seconds, level);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
