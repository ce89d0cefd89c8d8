/*
 * Finds one font file, opens it on demand at each pixel size and keeps the handles in a single
 * shared State. Get starts SDL_ttf, asks FontPath for the file and then looks in the cache, so
 * callers need no set-up call. The handles belong to the cache: CloseAll frees them, and pointers
 * got earlier must not be used afterwards.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {
struct State {
    bool triedInit = false, initOk = false, searched = false;
    std::string path;
    std::map<int, TTF_Font*> fonts;
};
State& state() {
    static State s;
    return s;
}
constexpr int kMaxPixelSize = 512;
} // namespace

const std::string& FontLibrary::FontPath() {
    State& s = state();
    if (s.searched) return s.path;
    // Set before the search, so a failed one is remembered too: later calls return the empty path
    // without searching or logging again.
    s.searched = true;
    std::vector<std::string> candidates;
    // RL_FONT names the file itself, not a folder; if it is no regular file, the system folders
    // are still tried.
    if (const char* env = std::getenv("RL_FONT")) candidates.emplace_back(env);
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                            "/usr/share/fonts/TTF", "/usr/local/share/fonts", "/usr/share/fonts/truetype"})
        candidates.push_back(std::string(dir) + "/DejaVuSans.ttf");
    std::error_code ec;
    for (const auto& c : candidates)
        if (std::filesystem::is_regular_file(c, ec)) {
            s.path = c;
            return s.path;
        }
    Log::Error(
        "font DejaVuSans.ttf not found (looked in /usr/share/fonts/truetype/dejavu and other font folders, "
        "or set RL_FONT); install the Debian package fonts-dejavu-core. Texts will not show.");
    return s.path;
}

TTF_Font* FontLibrary::Get(int pixelSize) {
    State& s = state();
    if (!s.triedInit) {
        s.triedInit = true;
        s.initOk = TTF_WasInit() || TTF_Init() == 0;
        if (!s.initOk) Log::Error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    if (!s.initOk || FontPath().empty()) return nullptr;
    // Clamped before the lookup, so that 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (auto it = s.fonts.find(pixelSize); it != s.fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(s.path.c_str(), pixelSize);
    if (!f) Log::Error("cannot open " + s.path + ": " + TTF_GetError());
    // A failed open is stored as null, so its error is not logged again at every request for that
    // size.
    s.fonts[pixelSize] = f;
    return f;
}

void FontLibrary::CloseAll() {
    State& s = state();
    // Fonts are closed while SDL_ttf still runs. The flags then go back so that a later Get starts
    // it again; the path found is kept.
    for (auto& [size, f] : s.fonts)
        if (f) TTF_CloseFont(f);
    s.fonts.clear();
    if (s.initOk) TTF_Quit();
    s.triedInit = s.initOk = false;
}

} // namespace eng
