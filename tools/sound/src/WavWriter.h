#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace rls {

// 16-bit PCM mono RIFF/WAVE files. Samples are clamped to [-1, 1] and rounded, so the same
// samples always give the same bytes.
class WavWriter {
public:
    static std::vector<std::uint8_t> Encode(const std::vector<float>& samples, int sampleRate);
    // Writes beside the target and renames over it, so a failed render leaves no half file.
    static void Write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);
};

} // namespace rls
