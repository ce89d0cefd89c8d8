/*
 * Encodes float samples as a 44-byte header followed by 16-bit little-endian data, and stores the
 * result through a temporary file. The header is appended field by field, so the order of the Put
 * calls is the file layout.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace rls {

namespace {

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

std::vector<std::uint8_t> WavWriter::Encode(const std::vector<float>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // Counts everything after this field, hence 44 - 8 = 36 plus the data; two samples give 40.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1); // PCM
    Put16(b, 1); // mono
    Put32(b, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: at two bytes per mono sample, a rate of 44100 gives 88200.
    Put32(b, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(b, 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float s : samples) {
        // Clamping before scaling keeps the product within ±32767, so the narrowing cannot wrap:
        // 1.5 is stored as 32767, and -0.5 rounds away from zero to -16384.
        const double clamped = std::clamp(static_cast<double>(s), -1.0, 1.0);
        Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0))));
    }
    return b;
}

void WavWriter::Write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    const auto bytes = Encode(samples, sampleRate);
    auto temp = path;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename, so the temporary file is no longer
        // open when it is moved.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, path);
}

} // namespace rls
