#pragma once

#include <filesystem>
#include <vector>

namespace rls {

// Reads back the 16-bit PCM mono files the tool writes, for analysis and tests.
class WavReader {
public:
    struct Sound {
        int sampleRate = 0;
        std::vector<float> samples;
    };
    static Sound Decode(const std::vector<unsigned char>& bytes);
    static Sound Read(const std::filesystem::path& path);
};

} // namespace rls
