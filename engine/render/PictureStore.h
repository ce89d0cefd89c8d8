#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

struct SDL_Surface;

namespace eng {

// Big rasterised pictures kept on disk between runs (the data folder's cache), so that a
// later start reads a backdrop's pixels instead of rasterising its SVG again: a
// full-screen one takes tens of milliseconds to rasterise and one or two to read. A file
// is named by the picture's name and size and holds the SVG's length and hash, which a
// read checks, and a hash of its pixels; a stale (the SVG changed), broken or cut-off file
// is logged, removed and made again. The folder is held under a bound in bytes, the least
// recently used files going first. Used from the main thread only.
class PictureStore {
public:
    static constexpr size_t kDefaultBound = size_t{32} << 20;
    // Smaller pictures rasterise in a millisecond or two: not worth a file.
    static constexpr int kMinPixels = 128 * 1024;

    static PictureStore& Get();

    // Where the files go; empty (the default) keeps nothing.
    void SetFolder(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }
    void SetBound(size_t bytes) { bound_ = bytes; }
    size_t bound() const { return bound_; }

    // Whether a picture of this size is kept (a folder is set and it is big enough).
    bool Wants(int w, int h) const;
    // The picture of this name made from `source` at w x h (ARGB8888, the caller frees it),
    // or null when none is kept or the file does not hold it.
    SDL_Surface* Read(std::string_view name, std::string_view source, int w, int h);
    // Keeps a picture just made; then removes the oldest files over the bound. A folder
    // that cannot be written is logged once and the picture is not kept.
    void Write(std::string_view name, std::string_view source, SDL_Surface* picture);

    // The file a picture of this name and size goes to.
    std::filesystem::path FileOf(std::string_view name, int w, int h) const;
    // Pictures read from disk and written to it in this run.
    uint64_t reads() const { return reads_; }
    uint64_t writes() const { return writes_; }

private:
    void Trim(const std::filesystem::path& keep);

    std::filesystem::path folder_;
    size_t bound_ = kDefaultBound;
    bool writeFailed_ = false;
    uint64_t reads_ = 0, writes_ = 0;
};

} // namespace eng
