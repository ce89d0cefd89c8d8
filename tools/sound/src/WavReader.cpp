/*
 * Turns the bytes of a RIFF/WAVE file into float samples and a sample rate. Decoding walks the
 * chunks in file order, takes the rate from the format chunk and returns at the first data chunk,
 * while input it rejects ends in std::runtime_error. Reading from disk loads the whole file and
 * passes it to the same decoder.
 */
#include "WavReader.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rls {

namespace {

// Builds the value low byte first, whatever the host's byte order. The caller must ensure that at
// + 3 is in range, since the indexing is unchecked.
std::uint32_t Get32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Get16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

} // namespace

WavReader::Sound WavReader::Decode(const std::vector<unsigned char>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a RIFF/WAVE file");
    Sound sound;
    bool format = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = Get32(b, at + 4);
        const std::size_t body = at + 8;
        if (body + size > b.size()) throw std::runtime_error("truncated chunk");
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            // The size test comes first, so the field reads up to body + 15 stay inside the chunk.
            if (size < 16 || Get16(b, body) != 1 || Get16(b, body + 2) != 1 || Get16(b, body + 14) != 16)
                throw std::runtime_error("only 16-bit PCM mono is read");
            sound.sampleRate = static_cast<int>(Get32(b, body + 4));
            format = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (!format) throw std::runtime_error("data before format");
            // Two bytes make one sample; an odd last byte is dropped.
            sound.samples.resize(size / 2);
            for (std::size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] =
                    static_cast<float>(static_cast<std::int16_t>(Get16(b, body + 2 * i))) / 32767.0f;
            return sound;
        }
        // Chunks start on even offsets, so an odd size has a pad byte: size 5 advances by 8 + 5 +
        // 1 = 14.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("no data chunk");
}

WavReader::Sound WavReader::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes);
}

} // namespace rls
