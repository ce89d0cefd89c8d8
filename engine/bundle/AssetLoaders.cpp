/*
 * Picks a loader by a bundle entry's extension, runs it on the entry's bytes and hands back what
 * it returns. The loaders sit in one shared map with lower-case keys, which Register, Unregister
 * and RestoreDefaults change and Load and Has search. The built-in loaders measure an asset
 * against a ceiling before handing it back: a sound from its headers before AudioClip gets the
 * bytes, a picture once Sprite has read its declared size. Refusals come back as an empty asset
 * with the reason in the error text.
 */
#include "engine/bundle/AssetLoaders.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/bundle/RawAsset.h"
#include "engine/render/Sprite.h"

namespace eng {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because tolower is undefined for the negative values that
    // bytes above 127 become where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

AnyAsset LoadRaw(const std::string& name, std::vector<uint8_t> bytes, std::string&) {
    auto raw = std::make_shared<RawAsset>();
    raw->name = name;
    raw->bytes = std::move(bytes);
    return AnyAsset(std::move(raw));
}

AnyAsset LoadSvg(const std::string& name, std::vector<uint8_t> bytes, std::string& error) {
    auto sprite = Sprite::FromSvg(std::string(bytes.begin(), bytes.end()), name);
    if (!sprite) {
        error = "not a usable SVG picture";
        return {};
    }
    // A few bytes of SVG can declare a picture that no memory holds once drawn.
    const double pixels = static_cast<double>(sprite->width) * static_cast<double>(sprite->height);
    // The limit equals 2048 x 2048 pixels, and a picture of just that size passes. Asking for "not
    // at most" makes a NaN product fail the test too.
    if (!(pixels <= static_cast<double>(AssetLoaders::kMaxSvgPixels))) {
        error = "refused: the picture declares " + std::to_string(static_cast<long long>(sprite->width)) +
                "x" + std::to_string(static_cast<long long>(sprite->height)) + " pixels, more than " +
                std::to_string(AssetLoaders::kMaxSvgPixels) + " in all";
        return {};
    }
    return AnyAsset(std::move(sprite));
}

// Needs at + 3 to lie inside b, which the callers test first. Each byte is widened before its
// shift, since a high byte shifted by 24 could overflow an int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
bool At(const std::vector<uint8_t>& b, size_t at, std::string_view tag) {
    return at + tag.size() <= b.size() &&
           std::equal(tag.begin(), tag.end(), b.begin() + static_cast<long>(at));
}
// The sound's length in seconds, from the headers alone: the mixer converts a clip to its
// own rate, channels and sample size when it loads it, so a small file at a low rate grows
// many times.
std::optional<double> Seconds(const std::vector<uint8_t>& b) {
    if (At(b, 0, "RIFF") && At(b, 8, "WAVE")) {
        uint32_t rate = 0, frameBytes = 0;
        for (size_t at = 12; at + 8 <= b.size();) {
            const uint32_t size = Le32(b, at + 4);
            if (At(b, at, "fmt ") && at + 24 <= b.size()) {
                rate = Le32(b, at + 12);
                frameBytes = Le16(b, at + 20);
            } else if (At(b, at, "data")) {
                // Both are still 0 when no fmt chunk came before the data, and then no length can
                // be worked out.
                if (rate == 0 || frameBytes == 0) return std::nullopt;
                // Bytes over bytes per frame over frames per second: 176400 bytes at 4 per frame
                // and 44100 Hz give 1 second.
                return static_cast<double>(size) / frameBytes / rate;
            }
            at += 8 + size + (size & 1);
        }
        return std::nullopt;
    }
    if (At(b, 0, "OggS")) {
        // The first packet gives the rate; the last page's granule position the samples.
        double rate = 0;
        for (size_t at = 0; at + 16 < b.size() && at < 512; ++at) {
            if (At(b, at, "\x01vorbis") && at + 16 <= b.size()) {
                // The rate follows the 7-byte tag, a 4-byte version and a channel byte: 7 + 4 + 1
                // = 12.
                rate = Le32(b, at + 12);
                break;
            }
            if (At(b, at, "OpusHead")) {
                rate = 48000; // Opus always decodes at 48 kHz
                break;
            }
        }
        // Searches backward so that the first match is the last page; 27 bytes is the fixed part
        // of a page header. The index is unsigned, so the loop leaves at 0 before a further step
        // could wrap it.
        for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
            if (At(b, at, "OggS") && at + 14 <= b.size()) {
                // The position has 64 bits, low half first. A high half of 0 and a low half of
                // 480000 at 48000 Hz make 10 seconds.
                const double granule = static_cast<double>(Le32(b, at + 6)) +
                                       static_cast<double>(Le32(b, at + 10)) * 4294967296.0;
                if (rate <= 0) return std::nullopt;
                return granule / rate;
            }
            if (at == 0) break;
        }
    }
    return std::nullopt;
}

AnyAsset LoadAudio(const std::string& name, std::vector<uint8_t> bytes, std::string& error) {
    if (auto seconds = Seconds(bytes)) {
        // The mixer plays 16-bit stereo at 48 kHz at most.
        const double decoded = *seconds * 48000 * 2 * 2;
        // One second decodes to 192000 bytes, so the 16 MiB limit falls at about 87 seconds.
        if (!(decoded <= static_cast<double>(AssetLoaders::kMaxDecodedAudioBytes))) {
            error = "refused: the sound decodes to about " + std::to_string(static_cast<long long>(decoded)) +
                    " bytes, more than the " + std::to_string(AssetLoaders::kMaxDecodedAudioBytes) +
                    " allowed";
            return {};
        }
    }
    auto clip = AudioClip::FromBytes(name, std::move(bytes), error);
    if (!clip) return {};
    return AnyAsset(std::move(clip));
}
} // namespace

std::map<std::string, AssetLoaders::Loader, std::less<>> AssetLoaders::Defaults() {
    return {{".svg", LoadSvg}, {".wav", LoadAudio}, {".ogg", LoadAudio}, {".txt", LoadRaw},
            {".xml", LoadRaw}, {".json", LoadRaw},  {".bytes", LoadRaw}};
}

std::map<std::string, AssetLoaders::Loader, std::less<>>& AssetLoaders::loaders() {
    // Built on the first call, so a Register made while other static objects are being set up
    // already finds the defaults in place.
    static std::map<std::string, Loader, std::less<>> table = Defaults();
    return table;
}

void AssetLoaders::RestoreDefaults() {
    loaders() = Defaults();
}

void AssetLoaders::Register(std::string extension, Loader loader) {
    // An extension that is already in the table, built-in or not, gets the new loader in place of
    // the old one.
    loaders()[Lower(extension)] = std::move(loader);
}

void AssetLoaders::Unregister(std::string_view extension) {
    auto& table = loaders();
    // Taking out a built-in extension makes Load treat its files as raw bytes from then on.
    if (auto it = table.find(Lower(extension)); it != table.end()) table.erase(it);
}

bool AssetLoaders::Has(std::string_view extension) {
    return loaders().count(Lower(extension)) > 0;
}

AnyAsset AssetLoaders::Load(std::string_view extension, const std::string& name, std::vector<uint8_t> bytes,
                            std::string& error) {
    auto& table = loaders();
    auto it = table.find(Lower(extension));
    if (it == table.end()) return LoadRaw(name, std::move(bytes), error);
    return it->second(name, std::move(bytes), error);
}

} // namespace eng
