/*
 * Finds resource files under an ordered list of root folders and holds the cache behind the Load
 * template. Locate and ListAll walk the roots in order, so a file in an earlier root hides its
 * namesake in a later one. The root list is worked out on first use and must never be empty, since
 * Root() takes its front. Changing the roots clears the cache.
 */
#include "engine/core/Resources.h"

#include <SDL.h>

#include "engine/core/Storage.h"

#include <algorithm>

namespace eng {
namespace fs = std::filesystem;

namespace {
std::vector<fs::path> FindDefaultRoots() {
    // The environment variable overrides everything else, and its folder is not checked for
    // existence.
    if (const char* env = std::getenv("RL_RESOURCES"); env && *env) return {env};
    std::error_code ec;
    // An installed or packaged game keeps its resources beside the executable.
    if (char* base = SDL_GetBasePath()) {
        fs::path beside = fs::path(base) / "Resources";
        // SDL hands over ownership of the string; the path above already holds its own copy.
        SDL_free(base);
        if (fs::is_directory(beside, ec)) return {beside};
    }
    std::vector<fs::path> roots;
    if (fs::is_directory(RL_GENERATED_RESOURCES, ec)) roots.emplace_back(RL_GENERATED_RESOURCES);
    // Added without a check, so the list has at least one entry.
    roots.emplace_back(RL_SOURCE_RESOURCES);
    return roots;
}
std::vector<fs::path>& RootStorage() {
    static std::vector<fs::path> roots = FindDefaultRoots();
    return roots;
}
} // namespace

const fs::path& Resources::Root() {
    return RootStorage().front();
}
const std::vector<fs::path>& Resources::Roots() {
    return RootStorage();
}
void Resources::SetRoot(fs::path root) {
    SetRoots({std::move(root)});
}
void Resources::SetRoots(std::vector<fs::path> roots) {
    if (roots.empty()) roots.emplace_back(RL_SOURCE_RESOURCES);
    RootStorage() = std::move(roots);
    // Cached assets may have come from the old roots.
    ClearCache();
}

fs::path Resources::Locate(std::string_view path, const std::vector<std::string>& extensions) {
    std::error_code ec;
    for (const fs::path& root : Roots()) {
        fs::path base = root / fs::path(std::string(path));
        // Extensions are tried in the given order, before the bare path, and one root is finished
        // before the next.
        for (const std::string& ext : extensions) {
            fs::path candidate = base;
            // Appends rather than replaces, so "boss.v2" becomes "boss.v2.xml".
            candidate += ext;
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
        if (fs::is_regular_file(base, ec)) return base;
    }
    return {};
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    fs::path file = Locate(path, {".xml", ".txt"});
    if (file.empty()) return std::nullopt;
    return Storage::ReadFile(file);
}

std::vector<std::string> Resources::ListAll(std::string_view folder,
                                            const std::vector<std::string>& extensions) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const fs::path& root : Roots()) {
        fs::path dir = root / fs::path(std::string(folder));
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (ec) break;
            if (!it->is_regular_file()) continue;
            std::string ext = it->path().extension().string();
            if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
            // Relative to the root, not the folder, so the result can go straight to Load:
            // "Prefabs/Enemy/Orc.xml" becomes "Prefabs/Enemy/Orc".
            fs::path rel = fs::relative(it->path(), root, ec);
            rel.replace_extension();
            out.push_back(rel.generic_string());
        }
    }
    // unique drops only adjacent duplicates, so the sort must come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end()); // an earlier root wins
    return out;
}

void Resources::ClearCache() {
    // Drops only the cache's own references; assets still held elsewhere stay alive.
    cache().clear();
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Resources::cache() {
    // The asset type is part of the key, so one path can be cached as several types.
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> c;
    return c;
}

} // namespace eng
