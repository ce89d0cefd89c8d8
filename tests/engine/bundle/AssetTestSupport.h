#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <zip.h>

#include "engine/bundle/BundleWriter.h"
#include "engine/core/World.h"
#include "engine/web/Web.h"
#include "support/TestWav.h"

// Frames until the condition holds; a short real pause per frame lets the loopback server
// and the file reads answer. False when it never held.
inline bool StepUntil(const std::function<bool()>& done, int maxFrames = 5000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        eng::World::Get().Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

inline std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A bundle of text assets, each holding its own name and a tag.
inline std::vector<uint8_t> TextBundle(const std::string& name, const std::vector<std::string>& assets,
                                       const std::string& tag = "v1") {
    eng::BundleWriter writer(name);
    std::string error;
    for (const std::string& a : assets)
        writer.Add(a, a + ".txt", Bytes(a + " " + tag), error);
    auto bytes = writer.ToBytes(error);
    return bytes ? *bytes : std::vector<uint8_t>{};
}

// A minimal PCM WAV: 16-bit mono at 8 kHz, 64 samples.
inline std::vector<uint8_t> TinyWav() {
    return SquareWav(64.0f / 8000, 500, 8000);
}

// The bytes of a zip made in memory: fill(za) adds the entries.
inline std::vector<uint8_t> ZipInMemory(const std::function<void(zip_t*)>& fill) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_source_keep(out);
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &ze);
    fill(za);
    zip_close(za);
    std::vector<uint8_t> bytes;
    zip_source_open(out);
    zip_source_seek(out, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(zip_source_tell(out)));
    zip_source_seek(out, 0, SEEK_SET);
    zip_source_read(out, bytes.data(), bytes.size());
    zip_source_close(out);
    zip_source_free(out);
    zip_error_fini(&ze);
    return bytes;
}

// A bundle whose listed assets are `count` entries of `bytesEach` zeros each: it deflates
// about a thousand to one, so a small download unpacks to a great deal. Made at test time
// from one shared buffer of zeros.
inline std::vector<uint8_t> ZipBomb(int count, size_t bytesEach, const std::string& extension = ".bytes",
                                    size_t indexPadding = 0) {
    static std::vector<char> zeros;
    if (zeros.size() < bytesEach) zeros.assign(bytesEach, 0);
    std::string index = "<Bundle name=\"bomb\">";
    for (int i = 0; i < count; ++i)
        index +=
            "<Asset name=\"a" + std::to_string(i) + "\" file=\"a" + std::to_string(i) + extension + "\"/>";
    index += "</Bundle>" + std::string(indexPadding, ' ');
    return ZipInMemory([&](zip_t* za) {
        zip_file_add(za, "index.xml", zip_source_buffer(za, index.data(), index.size(), 0), 0);
        for (int i = 0; i < count; ++i) {
            const std::string name = "a" + std::to_string(i) + extension;
            const zip_int64_t at =
                zip_file_add(za, name.c_str(), zip_source_buffer(za, zeros.data(), bytesEach, 0), 0);
            zip_set_file_compression(za, static_cast<zip_uint64_t>(at), ZIP_CM_DEFLATE, 9);
        }
    });
}

// The same bytes with one byte of an entry's packed data flipped: the archive still opens,
// the entry fails its checksum.
inline std::vector<uint8_t> DamageEntry(std::vector<uint8_t> bytes, const std::string& entry) {
    for (size_t i = 0; i + 30 < bytes.size(); ++i) {
        if (bytes[i] != 'P' || bytes[i + 1] != 'K' || bytes[i + 2] != 3 || bytes[i + 3] != 4) continue;
        const size_t nameLength = bytes[i + 26] | (bytes[i + 27] << 8);
        const size_t extraLength = bytes[i + 28] | (bytes[i + 29] << 8);
        if (std::string(bytes.begin() + static_cast<long>(i) + 30,
                        bytes.begin() + static_cast<long>(i + 30 + nameLength)) != entry)
            continue;
        bytes[i + 30 + nameLength + extraLength] ^= 0x5a;
        return bytes;
    }
    return {};
}

// A bundle whose asset is an audio file that is not audio: it opens and checks out, and
// fails only when the asset is decoded.
inline std::vector<uint8_t> UndecodableBundle(const std::string& name,
                                              const std::vector<std::string>& assets) {
    eng::BundleWriter writer(name);
    std::string error;
    for (const std::string& a : assets)
        writer.Add(a, a + ".wav", Bytes("RIFF but no audio in " + a), error);
    auto bytes = writer.ToBytes(error);
    return bytes ? *bytes : std::vector<uint8_t>{};
}
