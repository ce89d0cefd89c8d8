#include "engine/core/Storage.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/StorageError.h"
#ifdef __EMSCRIPTEN__
#include "engine/core/SaveSync.h"
#endif

namespace eng {
namespace fs = std::filesystem;

namespace {
fs::path DefaultPersistent() {
    if (char* pref = SDL_GetPrefPath("RumbleLane", "rumble-lane")) {
        fs::path p(pref);
        SDL_free(pref);
        return p;
    }
    return fs::temp_directory_path() / "rumble-lane";
}
fs::path DefaultStreaming() {
    // Tests and tools point the game at a folder of their own.
    if (const char* env = std::getenv("RL_STREAMING_ASSETS"); env && *env) return env;
    if (char* base = SDL_GetBasePath()) {
        fs::path beside = fs::path(base) / "StreamingAssets";
        SDL_free(base);
        std::error_code ec;
        if (fs::is_directory(beside, ec)) return beside;
    }
    return RL_STREAMING_ASSETS;
}
struct Paths {
    std::optional<fs::path> persistent;
    std::optional<fs::path> streaming;
    bool faultBeforeRename = false;
    bool faultOnWrite = false;
    int faultErrno = 0;
};
Paths& paths() {
    static Paths p;
    return p;
}
// Throws with errno's text and kind; errno is read before anything else can change it.
[[noreturn]] void Fail(const fs::path& file, const char* what, int err = errno) {
    throw StorageError(std::string(what) + " \"" + file.string() + "\": " + std::strerror(err),
                       StorageError::Classify(err), file);
}
// The folder a file goes into, made if missing; a file standing in its way is named.
void MakeFolder(const fs::path& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return;
    fs::create_directories(folder, ec);
    if (!ec && fs::is_directory(folder, ec)) return;
    // create_directories says EEXIST or ENOTDIR when a file sits where a folder should be.
    for (fs::path p = folder; !p.empty() && p != p.root_path(); p = p.parent_path()) {
        std::error_code e;
        if (fs::exists(p, e) && !fs::is_directory(p, e))
            throw StorageError("cannot create folder \"" + folder.string() + "\": \"" + p.string() +
                                   "\" is a file",
                               StorageError::Kind::NotAFolder, p);
    }
    Fail(folder, "cannot create folder", ec ? ec.value() : ENOTDIR);
}
} // namespace

const fs::path& Storage::PersistentDataPath() {
    auto& p = paths().persistent;
    if (!p) p = DefaultPersistent();
    return *p;
}
void Storage::SetPersistentDataPath(fs::path dir) {
    paths().persistent = std::move(dir);
}

const fs::path& Storage::StreamingAssetsPath() {
    auto& p = paths().streaming;
    if (!p) p = DefaultStreaming();
    return *p;
}
void Storage::SetStreamingAssetsPath(fs::path dir) {
    paths().streaming = std::move(dir);
}

bool Storage::Exists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

namespace {
// One allocation of the file's size (a bundle is megabytes: a growing buffer and its copies
// would hold several times that at once), then whatever a pipe or a growing file adds.
template <class Bytes> std::optional<Bytes> ReadWhole(const fs::path& file) {
    // Not opened at its end: a pipe cannot seek, and such an open would fail.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes bytes;
    const std::streamoff size = in.seekg(0, std::ios::end) ? std::streamoff(in.tellg()) : -1;
    in.clear();
    if (size > 0 && in.seekg(0)) {
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        bytes.resize(static_cast<size_t>(in.gcount()));
        if (!in) return bytes; // it ended sooner than its size said
    }
    in.clear();
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    return bytes;
}
} // namespace

std::optional<std::string> Storage::ReadFile(const fs::path& file) {
    return ReadWhole<std::string>(file);
}

std::optional<std::vector<uint8_t>> Storage::ReadBytes(const fs::path& file) {
    return ReadWhole<std::vector<uint8_t>>(file);
}

void Storage::WriteFileAtomic(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    if (file.has_parent_path()) MakeFolder(file.parent_path());
    fs::path temp = file;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail(temp, "cannot create");
    if (const int injected = paths().faultErrno) {
        ::close(fd);
        fs::remove(temp, ec);
        Fail(temp, "cannot write", injected);
    }
    if (paths().faultOnWrite) {
        ::close(fd);
        fs::remove(temp, ec);
        throw StorageError("cannot write \"" + temp.string() + "\": injected failure");
    }
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            const int err = errno;
            if (err == EINTR) continue;
            ::close(fd);
            fs::remove(temp, ec);
            Fail(temp, "cannot write", err);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        fs::remove(temp, ec);
        Fail(temp, "cannot flush", err);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        fs::remove(temp, ec);
        Fail(temp, "cannot flush", err);
    }
    if (paths().faultBeforeRename) {
        fs::remove(temp, ec);
        throw StorageError("cannot replace \"" + file.string() + "\": injected failure before rename");
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        const int err = errno;
        fs::remove(temp, ec);
        Fail(file, "cannot replace", err);
    }
#ifdef __EMSCRIPTEN__
    SaveSync::Request();
#endif
}

std::optional<StorageError> Storage::CheckWritable(const fs::path& folder) {
    try {
        MakeFolder(folder);
        const fs::path probe = folder / ".write-probe";
        // A few blocks: a full disk often still takes an empty file.
        WriteFileAtomic(probe, std::string(4096, '\0'));
        Remove(probe);
    } catch (const StorageError& e) {
        return e;
    }
    return std::nullopt;
}

void Storage::Remove(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
#ifdef __EMSCRIPTEN__
    SaveSync::Request();
#endif
}

void Storage::SetFaultBeforeRename(bool fail) {
    paths().faultBeforeRename = fail;
}
void Storage::SetFaultOnWrite(bool fail) {
    paths().faultOnWrite = fail;
}
void Storage::SetFaultErrno(int errnum) {
    paths().faultErrno = errnum;
}

} // namespace eng
