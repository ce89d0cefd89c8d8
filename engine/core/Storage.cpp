#include "engine/core/Storage.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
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
};
Paths& paths() {
    static Paths p;
    return p;
}
std::string Describe(const fs::path& file, const char* what) {
    return std::string(what) + " \"" + file.string() + "\": " + std::strerror(errno);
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

std::optional<std::string> Storage::ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Storage::WriteFileAtomic(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    fs::path temp = file;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw StorageError(Describe(temp, "cannot create"));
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
            if (errno == EINTR) continue;
            std::string msg = Describe(temp, "cannot write");
            ::close(fd);
            fs::remove(temp, ec);
            throw StorageError(msg);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string msg = Describe(temp, "cannot flush");
        fs::remove(temp, ec);
        throw StorageError(msg);
    }
    if (paths().faultBeforeRename) {
        fs::remove(temp, ec);
        throw StorageError("cannot replace \"" + file.string() + "\": injected failure before rename");
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        std::string msg = Describe(file, "cannot replace");
        fs::remove(temp, ec);
        throw StorageError(msg);
    }
#ifdef __EMSCRIPTEN__
    SaveSync::Request();
#endif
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

} // namespace eng
