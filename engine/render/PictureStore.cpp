/*
 * Keeps rasterised pictures on disk, one file per name and size, so that a later start reads
 * pixels instead of making them. Reading and checking happen on the calling thread; writing and
 * making ahead become jobs that Queue hands to one worker, started with the first job, which
 * writes each file and then trims the folder. The mutex guards the queue, the job in hand, the
 * failure flag and the warnings, and one condition variable signals both new and finished work.
 * The folder and the bound are copied into each job, so the worker does not read the members. Its
 * warnings wait until a calling thread logs them.
 */
#include "engine/render/PictureStore.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
constexpr char kMagic[4] = {'R', 'L', 'P', 'C'};
// Read removes a file with another number, so a change to the layout needs a new one, or older
// files would be misread.
constexpr uint32_t kVersion = 1;
constexpr const char* kExtension = ".pic";

// Fixed-size, written as it lies in memory: the file is this machine's own.
struct Header {
    // Four fields of 4 bytes and three of 8 leave no padding: 40 bytes, then width x height x 4
    // bytes of pixels. A 512 x 512 picture takes 1048616 bytes.
    char magic[4];
    uint32_t version;
    uint32_t width, height;
    uint64_t sourceBytes;
    uint64_t sourceHash;
    uint64_t pixelHash;
};

// The results are stored in file names and headers: with a different function, files already kept
// would no longer be found under their names.
uint64_t HashBytes(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// A word at a time: the pixels of a backdrop are megabytes. Fed in pieces (a row at a
// time), it gives what one pass over all the bytes gives.
class PixelHash {
public:
    explicit PixelHash(size_t total) : h_(1469598103934665603ull ^ total) {}
    void Add(const uint8_t* p, size_t n) {
        // Bytes left from the last piece are topped up to a word first. With rows of 12 bytes, the
        // first hashes 8 and carries 4; the second adds 4 to complete that word, then hashes its
        // other 8.
        for (; carried_ > 0 && carried_ < 8 && n > 0; --n)
            carry_[carried_++] = *p++;
        if (carried_ == 8) {
            Word(carry_);
            carried_ = 0;
        }
        for (; n >= 8; p += 8, n -= 8)
            Word(p);
        for (; n > 0; --n)
            carry_[carried_++] = *p++;
    }
    // Folds in the carried tail byte by byte without changing the state.
    uint64_t Done() const {
        uint64_t h = h_;
        for (size_t i = 0; i < carried_; ++i)
            h = (h ^ carry_[i]) * 1099511628211ull;
        return h;
    }

private:
    void Word(const uint8_t* p) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h_ = (h_ ^ word) * 1099511628211ull;
        // Multiplication carries differences only towards the high bits; the shift brings them
        // back down.
        h_ ^= h_ >> 29;
    }
    uint64_t h_;
    uint8_t carry_[8] = {};
    size_t carried_ = 0;
};

} // namespace

PictureStore& PictureStore::Get() {
    static PictureStore store;
    return store;
}

// Run returns only once the queue is empty, so this waits until the jobs still queued are dealt
// with. The flag is set under the lock so that the worker cannot miss it between its check and its
// wait.
PictureStore::~PictureStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// Jobs for the old folder are finished first, and a failure there does not count against the new
// one.
void PictureStore::SetFolder(fs::path folder) {
    Finish();
    folder_ = std::move(folder);
    std::lock_guard lock(mutex_);
    writeFailed_ = false;
}

// An empty folder turns the store off. The product is taken in 64 bits, so large sizes do not
// overflow.
bool PictureStore::Wants(int w, int h) const {
    return !folder_.empty() && w > 0 && h > 0 && static_cast<int64_t>(w) * h >= kMinPixels;
}

// The name is hashed, so it may hold characters a file name cannot. The source is not part of the
// file name: an edited one leads to the same file, which Read finds stale.
fs::path PictureStore::FileOf(std::string_view name, int w, int h) const {
    char file[64];
    std::snprintf(file, sizeof file, "%016llx-%dx%d%s", static_cast<unsigned long long>(HashBytes(name)), w,
                  h, kExtension);
    return folder_ / file;
}

uint64_t PictureStore::writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

uint64_t PictureStore::madeAhead() const {
    std::lock_guard lock(mutex_);
    return madeAhead_;
}

// The caller holds the mutex. The job in hand has already left the queue, so it is checked
// separately.
bool PictureStore::Pending(const fs::path& file) const {
    if (working_ == file) return true;
    return std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.file == file; });
}

// Takes the messages under the lock and logs them after releasing it, so the worker is not held up
// by the log.
void PictureStore::LogWarnings() {
    std::vector<std::string> said;
    {
        std::lock_guard lock(mutex_);
        said.swap(warnings_);
    }
    for (const std::string& w : said)
        Log::Warning(w);
}

void PictureStore::Finish() {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return queue_.empty() && working_.empty(); });
    }
    LogWarnings();
}

// Null means the caller has to make the picture: the size is not kept, there is no file, or it was
// rejected. A surface returned belongs to the caller.
SDL_Surface* PictureStore::Read(std::string_view name, std::string_view source, int w, int h) {
    if (!Wants(w, h)) return nullptr;
    const fs::path file = FileOf(name, w, h);
    {
        // Made ahead or just made and still on its way to the disk: it is there in a moment.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !Pending(file); });
    }
    LogWarnings();
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr; // not kept yet
    const std::string where = file.string() + " (picture \"" + std::string(name) + "\")";
    auto reject = [&](const std::string& why) -> SDL_Surface* {
        Log::Warning(where + ": " + why + "; it is removed and the picture made again");
        // Closed before removal, as some systems refuse to remove an open file.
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
    // The file is not at fault here, so it stays.
    if (!picture) return nullptr;
    const size_t row = static_cast<size_t>(w) * 4;
    bool whole = true;
    // Rows written one after another, so the hash runs over them as if unpadded.
    PixelHash hash(row * h);
    for (int y = 0; whole && y < h; ++y) {
        // Rows in the surface may be padded to its pitch, while the file holds them without gaps.
        char* pixels = static_cast<char*>(picture->pixels) + static_cast<size_t>(y) * picture->pitch;
        whole = static_cast<bool>(in.read(pixels, static_cast<std::streamsize>(row)));
        if (whole) hash.Add(reinterpret_cast<const uint8_t*>(pixels), row);
    }
    const bool trailing = whole && in.peek() != std::char_traits<char>::eof();
    if (!whole || trailing || hash.Done() != header.pixelHash) {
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

// The caller keeps its picture; the worker gets a copy, since it may write long after this
// returns.
void PictureStore::Write(std::string_view name, std::string_view source, SDL_Surface* picture) {
    if (!picture || !Wants(picture->w, picture->h)) return;
    if (SDL_Surface* copy = SDL_DuplicateSurface(picture)) Take(name, source, copy);
}

void PictureStore::Take(std::string_view name, std::string_view source, SDL_Surface* picture) {
    // Owned from the start, so each early return frees the picture too.
    std::shared_ptr<SDL_Surface> owned(picture, [](SDL_Surface* s) { SDL_FreeSurface(s); });
    LogWarnings();
    if (!picture || !Wants(picture->w, picture->h)) return;
    {
        std::lock_guard lock(mutex_);
        if (writeFailed_) return;
    }
    Job job;
    job.w = picture->w;
    job.h = picture->h;
    job.picture = std::move(owned);
    job.name = std::string(name);
    job.sourceBytes = source.size();
    job.sourceHash = HashBytes(source);
    Queue(std::move(job));
}

// True only when a job was queued. The maker normally runs on the worker thread, or before this
// returns when there is none.
bool PictureStore::MakeAhead(std::string_view name, std::string source, int w, int h, Maker make) {
    LogWarnings();
    if (!make || !Wants(w, h)) return false;
    const fs::path file = FileOf(name, w, h);
    {
        std::lock_guard lock(mutex_);
        if (writeFailed_ || Pending(file)) return false;
    }
    std::error_code ec;
    // Only existence is checked; a stale or damaged file is left for Read to reject.
    if (fs::exists(file, ec)) return false; // a later start: it is read, not made
    Job job;
    job.w = w;
    job.h = h;
    job.name = std::string(name);
    job.sourceBytes = source.size();
    // Hashed before the source is moved into the job.
    job.sourceHash = HashBytes(source);
    job.source = std::move(source);
    job.make = std::move(make);
    Queue(std::move(job));
    return true;
}

void PictureStore::Queue(Job job) {
    job.folder = folder_;
    job.file = FileOf(job.name, job.w, job.h);
    job.bound = bound_;
    {
        std::unique_lock lock(mutex_);
        // The same picture queued twice: the newer pixels win.
        std::erase_if(queue_, [&](const Job& j) { return j.file == job.file; });
        // A picture already made goes before those still to make: its pixels are held
        // until it is written.
        auto at = job.make ? queue_.end() : std::find_if(queue_.begin(), queue_.end(), [](const Job& j) {
            return j.make != nullptr;
        });
        // With A to be written and B and C to be made, a finished picture D gives A, D, B, C.
        queue_.insert(at, std::move(job));
        if (!thread_.joinable() && !threadless_) {
            // A build without threads (the browser's), or none to be had: the caller writes.
            try {
                // The new thread blocks on the mutex until this block ends, and then finds the job
                // queued.
                if (kThreads) thread_ = std::thread(&PictureStore::Run, this);
            } catch (const std::system_error&) {
            }
            threadless_ = !thread_.joinable();
        }
        while (threadless_ && !queue_.empty())
            WorkOne(lock);
    }
    changed_.notify_all();
    if (threadless_) LogWarnings();
}

void PictureStore::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return; // stopping, with everything written
        WorkOne(lock);
    }
}

// Called with the lock held and a job queued, and returns with it held; it is released while the
// picture is made and written, so callers can go on queueing.
void PictureStore::WorkOne(std::unique_lock<std::mutex>& lock) {
    {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set before unlocking, so that Read and Finish still see the job as pending while its
        // file is unfinished.
        working_ = job.file;
        // After a failure the jobs still queued are dropped without being made or written.
        const bool skip = writeFailed_;
        lock.unlock();

        bool ok = true, made = false;
        if (!skip) {
            std::shared_ptr<SDL_Surface> picture = std::move(job.picture);
            if (job.make) {
                SDL_Surface* surface = job.make(job.source, job.w, job.h);
                // WriteFile takes its row length and count from the job, so a smaller surface
                // would be read past its end.
                if (surface && (surface->w != job.w || surface->h != job.h)) {
                    SDL_FreeSurface(surface);
                    surface = nullptr;
                }
                picture.reset(surface, [](SDL_Surface* s) { SDL_FreeSurface(s); });
                made = surface != nullptr; // one that cannot be made is left to its first use
            }
            if (picture) {
                ok = WriteFile(job, picture.get());
                if (ok) Trim(job.folder, job.bound, job.file);
            }
        }

        lock.lock();
        if (!skip && !ok) {
            writeFailed_ = true; // once: the next one would fail the same way
            warnings_.push_back(job.folder.string() + ": cannot keep the picture \"" + job.name +
                                "\" there; pictures are made anew on every start");
        }
        // A maker that gave nothing leaves `ok` true, so it has to be kept out of the count here.
        if (!skip && ok && (!job.make || made)) ++writes_;
        if (made && ok) ++madeAhead_;
        working_.clear();
        changed_.notify_all();
    }
}

bool PictureStore::WriteFile(const Job& job, SDL_Surface* picture) {
    const size_t row = static_cast<size_t>(job.w) * 4;
    const bool argb = picture->format->format == SDL_PIXELFORMAT_ARGB8888;
    // Another format is converted a row at a time: no second picture in memory.
    std::vector<uint8_t> converted(argb ? 0 : row);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.width = static_cast<uint32_t>(job.w);
    header.height = static_cast<uint32_t>(job.h);
    header.sourceBytes = job.sourceBytes;
    header.sourceHash = job.sourceHash;
    // Written under another name and renamed when complete, so a half-written file does not appear
    // under the final one.
    fs::path temp = job.file;
    temp += ".tmp";
    std::error_code ec;
    fs::create_directories(job.folder, ec);
    if (ec) return false;
    // Not flushed to the device: a file cut short by a crash fails its check and is made
    // again, and nothing else depends on it.
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return false;
    // The header goes first and again at the end, with the pixels' hash.
    bool ok = std::fwrite(&header, sizeof header, 1, out) == 1;
    PixelHash hash(row * job.h);
    for (int y = 0; ok && y < job.h; ++y) {
        const uint8_t* pixels =
            static_cast<const uint8_t*>(picture->pixels) + static_cast<size_t>(y) * picture->pitch;
        if (!argb) {
            ok = SDL_ConvertPixels(job.w, 1, picture->format->format, pixels, picture->pitch,
                                   SDL_PIXELFORMAT_ARGB8888, converted.data(), static_cast<int>(row)) == 0;
            pixels = converted.data();
        }
        hash.Add(pixels, row);
        ok = ok && std::fwrite(pixels, 1, row, out) == row;
    }
    header.pixelHash = hash.Done();
    ok = ok && std::fseek(out, 0, SEEK_SET) == 0 && std::fwrite(&header, sizeof header, 1, out) == 1;
    // Closed whatever happened before; buffered bytes may fail to reach the disk only now, so the
    // result counts.
    ok = std::fclose(out) == 0 && ok;
    if (ok) fs::rename(temp, job.file, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

void PictureStore::Trim(const fs::path& folder, size_t bound, const fs::path& keep) {
    struct File {
        fs::path path;
        uintmax_t bytes;
        fs::file_time_type used;
    };
    std::vector<File> files;
    uintmax_t total = 0;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec)) continue;
        // A temporary file not touched for a while was left by a run that was killed.
        if (e.path().extension() == ".tmp") {
            // A younger one is left alone, as another running process may still be writing it.
            if (e.last_write_time(ec) < fs::file_time_type::clock::now() - std::chrono::minutes(1) && !ec)
                fs::remove(e.path(), ec);
            continue;
        }
        // Files of other kinds are neither counted nor removed.
        if (e.path().extension() != kExtension) continue;
        const uintmax_t bytes = e.file_size(ec);
        if (ec) continue;
        files.push_back({e.path(), bytes, e.last_write_time(ec)});
        total += bytes;
    }
    if (total <= bound) return;
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
    // The picture just written goes last, should it alone be over the bound.
    std::stable_partition(files.begin(), files.end(), [&](const File& f) { return f.path != keep; });
    for (const File& f : files) {
        if (total <= bound) break;
        // Oldest first until the total fits: with a bound of 100 and files of 40, 50 and 30,
        // removing the 40 leaves 80 and ends the loop. A file that cannot be removed still counts,
        // and the next one is tried.
        if (fs::remove(f.path, ec)) total -= f.bytes;
    }
}

} // namespace eng
