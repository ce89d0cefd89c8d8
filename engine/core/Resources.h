#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace eng {

// The built-in resources shipped beside the program ("Prefabs/...", "xml/...",
// "Sound/..."), loaded by path without extension as the game names them.
// An asset type A loads through its static A::LoadResource(path) and is cached.
class Resources {
public:
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);

    // The file for a resource path: the path itself when it names a file, else the first
    // of the extensions that exists. Empty when nothing matches.
    static std::filesystem::path Locate(std::string_view path, const std::vector<std::string>& extensions);
    static std::optional<std::string> LoadText(std::string_view path); // tries .xml, .txt, none
    // Resource paths (no extension) of every file under a folder with one of the extensions,
    // sorted so that loads are deterministic.
    static std::vector<std::string> ListAll(std::string_view folder,
                                            const std::vector<std::string>& extensions);

    template <class A> static std::shared_ptr<A> Load(std::string_view path) {
        auto key = std::make_pair(std::type_index(typeid(A)), std::string(path));
        auto& c = cache();
        if (auto it = c.find(key); it != c.end()) return std::static_pointer_cast<A>(it->second);
        std::shared_ptr<A> asset = A::LoadResource(std::string(path));
        if (asset) c.emplace(std::move(key), asset);
        return asset;
    }
    template <class A> static std::vector<std::shared_ptr<A>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<A>> out;
        for (const auto& p : ListAll(folder, A::ResourceExtensions()))
            if (auto a = Load<A>(p)) out.push_back(std::move(a));
        return out;
    }
    static void ClearCache();

private:
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& cache();
};

} // namespace eng
