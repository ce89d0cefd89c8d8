#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace eng {

// Big rasterised pictures kept on disk between runs (the data folder's cache), so that a
// later start reads a backdrop's pixels instead of rasterising its SVG again: a
// full-screen one takes tens of milliseconds to rasterise and one or two to read. A file
// is named by the picture's name and size and holds the SVG's length and hash, which a
// read checks, and a hash of its pixels; a stale (the SVG changed), broken or cut-off file
// is logged, removed and made again. The folder is held under a bound in bytes, the least
// recently used files going first.
//
// Files are written by the store's own thread, so the frame that made a picture does not
// wait for the disk: each goes to a temporary name and is renamed when whole, so a run
// killed mid-write leaves nothing a later one trusts. The thread can also make a picture
// ahead of its first use (the next screen's backdrop while this one waits). Called from
// the main thread only; what the thread has to say is logged there, on the next call.
class PictureStore {
public:
    static constexpr size_t kDefaultBound = size_t{32} << 20;
    // Smaller pictures rasterise in a millisecond or two: not worth a file.
    static constexpr int kMinPixels = 128 * 1024;
    // Makes a picture from its SVG at w x h (on the store's thread), or null.
    using Maker = std::function<SDL_Surface*(std::string_view source, int w, int h)>;

    static PictureStore& Get();
    ~PictureStore();

    // Where the files go; empty (the default) keeps nothing. What is queued for the old
    // folder is written first.
    void SetFolder(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }
    void SetBound(size_t bytes) { bound_ = bytes; }
    size_t bound() const { return bound_; }

    // Whether a picture of this size is kept (a folder is set and it is big enough).
    bool Wants(int w, int h) const;
    // The picture of this name made from `source` at w x h (ARGB8888, the caller frees it),
    // or null when none is kept or the file does not hold it. One still being written or
    // made ahead is waited for.
    SDL_Surface* Read(std::string_view name, std::string_view source, int w, int h);
    // Keeps a picture just made, copying its pixels; they are written on the store's
    // thread, which then removes the oldest files over the bound. A folder that cannot be
    // written is logged once and no picture is kept after that.
    void Write(std::string_view name, std::string_view source, SDL_Surface* picture);
    // The same without the copy: the store takes the picture and frees it once written
    // (the caller must not touch it again). ARGB8888 spares the thread a conversion.
    void Take(std::string_view name, std::string_view source, SDL_Surface* picture);
    // Has the store's thread make a picture with `make` and keep it, unless one is kept or
    // queued already; a Read of it then waits for it instead of making it again. False
    // when nothing was queued.
    bool MakeAhead(std::string_view name, std::string source, int w, int h, Maker make);
    // Waits until everything queued is on disk (or has failed and been logged).
    void Finish();

    // The file a picture of this name and size goes to.
    std::filesystem::path FileOf(std::string_view name, int w, int h) const;
    // Pictures read from disk, written to it and made ahead in this run (after Finish).
    uint64_t reads() const { return reads_; }
    uint64_t writes() const;
    uint64_t madeAhead() const;

private:
    struct Job {
        std::filesystem::path folder, file;
        std::string name;
        size_t bound = 0;
        uint64_t sourceBytes = 0, sourceHash = 0;
        int w = 0, h = 0;
        std::shared_ptr<SDL_Surface> picture; // null for one made ahead
        std::string source;                   // for the maker
        Maker make;
    };

    void Queue(Job job);
    void Run();
    // Does the first job queued: called with mutex_ held, which it lets go meanwhile.
    void WorkOne(std::unique_lock<std::mutex>& lock);
    // On the store's thread: writes the file; false when it cannot be written.
    static bool WriteFile(const Job& job, SDL_Surface* picture);
    static void Trim(const std::filesystem::path& folder, size_t bound, const std::filesystem::path& keep);
    bool Pending(const std::filesystem::path& file) const; // with mutex_ held
    void LogWarnings();

    std::filesystem::path folder_;
    size_t bound_ = kDefaultBound;
    uint64_t reads_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::filesystem::path working_; // the file the thread is on
    std::thread thread_;
    bool stopping_ = false;
    bool threadless_ = false; // jobs are done as they are queued
    bool writeFailed_ = false;
    uint64_t writes_ = 0, madeAhead_ = 0;
    std::vector<std::string> warnings_;
};

} // namespace eng
