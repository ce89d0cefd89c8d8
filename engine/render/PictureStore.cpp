#include "engine/render/PictureStore.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
constexpr char kMagic[4] = {'R', 'L', 'P', 'C'};
constexpr uint32_t kVersion = 1;
constexpr const char* kExtension = ".pic";

// Fixed-size, written as it lies in memory: the file is this machine's own.
struct Header {
    char magic[4];
    uint32_t version;
    uint32_t width, height;
    uint64_t sourceBytes;
    uint64_t sourceHash;
    uint64_t pixelHash;
};

uint64_t HashBytes(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// A word at a time: the pixels of a backdrop are megabytes.
uint64_t HashPixels(const uint8_t* pixels, size_t bytes) {
    uint64_t h = 1469598103934665603ull ^ bytes;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t word;
        std::memcpy(&word, pixels + i, 8);
        h = (h ^ word) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (; i < bytes; ++i)
        h = (h ^ pixels[i]) * 1099511628211ull;
    return h;
}

uint64_t PixelsHash(SDL_Surface* s) {
    return HashPixels(static_cast<const uint8_t*>(s->pixels), static_cast<size_t>(s->w) * s->h * 4);
}
} // namespace

PictureStore& PictureStore::Get() {
    static PictureStore store;
    return store;
}

void PictureStore::SetFolder(fs::path folder) {
    folder_ = std::move(folder);
    writeFailed_ = false;
}

bool PictureStore::Wants(int w, int h) const {
    return !folder_.empty() && w > 0 && h > 0 && static_cast<int64_t>(w) * h >= kMinPixels;
}

fs::path PictureStore::FileOf(std::string_view name, int w, int h) const {
    char file[64];
    std::snprintf(file, sizeof file, "%016llx-%dx%d%s", static_cast<unsigned long long>(HashBytes(name)), w,
                  h, kExtension);
    return folder_ / file;
}

SDL_Surface* PictureStore::Read(std::string_view name, std::string_view source, int w, int h) {
    if (!Wants(w, h)) return nullptr;
    const fs::path file = FileOf(name, w, h);
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr; // not kept yet
    const std::string where = file.string() + " (picture \"" + std::string(name) + "\")";
    auto reject = [&](const std::string& why) -> SDL_Surface* {
        Log::Warning(where + ": " + why + "; it is removed and the picture made again");
        in.close();
        std::error_code ec;
        fs::remove(file, ec);
        return nullptr;
    };
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return reject("shorter than its header");
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion)
        return reject("not a picture file of this version");
    if (header.width != static_cast<uint32_t>(w) || header.height != static_cast<uint32_t>(h))
        return reject("holds " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                      " pixels, not " + std::to_string(w) + "x" + std::to_string(h));
    if (header.sourceBytes != source.size() || header.sourceHash != HashBytes(source))
        return reject("stale: made from another version of the SVG");
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!picture) return nullptr;
    const size_t row = static_cast<size_t>(w) * 4;
    bool whole = true;
    for (int y = 0; whole && y < h; ++y)
        whole = static_cast<bool>(
            in.read(static_cast<char*>(picture->pixels) + static_cast<size_t>(y) * picture->pitch,
                    static_cast<std::streamsize>(row)));
    // Rows written one after another, so the hash runs over them as if unpadded.
    uint64_t hash = 0;
    if (whole) {
        if (picture->pitch == static_cast<int>(row)) {
            hash = PixelsHash(picture);
        } else {
            std::vector<uint8_t> packed(row * h);
            for (int y = 0; y < h; ++y)
                std::memcpy(packed.data() + row * y,
                            static_cast<const uint8_t*>(picture->pixels) +
                                static_cast<size_t>(y) * picture->pitch,
                            row);
            hash = HashPixels(packed.data(), packed.size());
        }
    }
    const bool trailing = whole && in.peek() != std::char_traits<char>::eof();
    if (!whole || trailing || hash != header.pixelHash) {
        SDL_FreeSurface(picture);
        return reject(!whole ? "cut off" : trailing ? "longer than its pixels" : "its pixels are damaged");
    }
    in.close();
    // Read counts as used: the bound removes the files not read for longest.
    std::error_code ec;
    fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
    ++reads_;
    return picture;
}

void PictureStore::Write(std::string_view name, std::string_view source, SDL_Surface* picture) {
    if (!picture || !Wants(picture->w, picture->h) || writeFailed_) return;
    SDL_Surface* argb = picture->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? picture
                            : SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    const size_t row = static_cast<size_t>(argb->w) * 4;
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.width = static_cast<uint32_t>(argb->w);
    header.height = static_cast<uint32_t>(argb->h);
    header.sourceBytes = source.size();
    header.sourceHash = HashBytes(source);
    if (argb->pitch == static_cast<int>(row)) {
        header.pixelHash = PixelsHash(argb);
    } else {
        std::vector<uint8_t> packed(row * argb->h);
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(packed.data() + row * y,
                        static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                        row);
        header.pixelHash = HashPixels(packed.data(), packed.size());
    }
    const fs::path file = FileOf(name, argb->w, argb->h);
    fs::path temp = file;
    temp += ".tmp";
    std::error_code ec;
    fs::create_directories(folder_, ec);
    bool ok = !ec;
    if (ok) {
        // Not flushed to the device: a file cut short by a crash fails its check and is
        // made again, and nothing else depends on it.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ok = static_cast<bool>(out.write(reinterpret_cast<const char*>(&header), sizeof header));
        for (int y = 0; ok && y < argb->h; ++y)
            ok = static_cast<bool>(
                out.write(static_cast<const char*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                          static_cast<std::streamsize>(row)));
        out.close();
        ok = ok && !out.fail();
    }
    if (argb != picture) SDL_FreeSurface(argb);
    if (ok) fs::rename(temp, file, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        writeFailed_ = true; // once: the next one would fail the same way
        Log::Warning(folder_.string() + ": cannot keep the picture \"" + std::string(name) +
                     "\" there; pictures are made anew on every start");
        return;
    }
    ++writes_;
    Trim(file);
}

void PictureStore::Trim(const fs::path& keep) {
    struct File {
        fs::path path;
        uintmax_t bytes;
        fs::file_time_type used;
    };
    std::vector<File> files;
    uintmax_t total = 0;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
        if (e.path().extension() != kExtension || !e.is_regular_file(ec)) continue;
        const uintmax_t bytes = e.file_size(ec);
        if (ec) continue;
        files.push_back({e.path(), bytes, e.last_write_time(ec)});
        total += bytes;
    }
    if (total <= bound_) return;
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
    // The picture just written goes last, should it alone be over the bound.
    std::stable_partition(files.begin(), files.end(), [&](const File& f) { return f.path != keep; });
    for (const File& f : files) {
        if (total <= bound_) break;
        if (fs::remove(f.path, ec)) total -= f.bytes;
    }
}

} // namespace eng
