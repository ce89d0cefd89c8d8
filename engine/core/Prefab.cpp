/*
 * Reads a prefab file into an object description without building any scene object. The path is
 * located, checked against the prefabs already being read, then parsed and handed to
 * DocumentReader. Every failure returns null, which Resources::Load does not cache, so a later
 * request tries again.
 */
#include "engine/core/Prefab.h"

#include <pugixml.hpp>

#include <algorithm>
#include <vector>

#include "engine/core/DocumentReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/XmlResource.h"

namespace eng {

namespace {
// The prefabs being read, outermost first: an instance reads its prefab while the
// instancing one is still open, so a prefab seen twice here instances itself.
std::vector<std::string>& opening() {
    static std::vector<std::string> files;
    return files;
}

struct Opening {
    explicit Opening(std::string file) { opening().push_back(std::move(file)); }
    ~Opening() { opening().pop_back(); }
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;
};
} // namespace

std::shared_ptr<Prefab> Prefab::LoadResource(const std::string& path) {
    auto file = Resources::Locate(path, ResourceExtensions());
    if (file.empty()) return nullptr;
    // Normalized so that two spellings of one path, such as "a/../b.xml" and "b.xml", compare
    // equal.
    const std::string key = file.lexically_normal().generic_string();
    auto& open = opening();
    if (auto seen = std::find(open.begin(), open.end(), key); seen != open.end()) {
        std::string chain;
        // Starts at the repeated file, not the outermost one: with x, a, b open, asking for a
        // reports "a -> b -> a".
        for (auto it = seen; it != open.end(); ++it)
            chain += *it + " -> ";
        Log::Error(key + ": the prefab instances itself (" + chain + key + ")");
        return nullptr;
    }
    // Stays on the stack until this function returns, by whichever path, so the list always
    // matches the nesting of reads.
    Opening guard(key);
    std::optional<std::string> read = XmlResource::Read(file);
    if (!read) return nullptr;
    std::string text = std::move(*read);
    pugi::xml_document doc;
    if (std::string error; !XmlResource::Parse(text, doc, error)) {
        Log::Error(file.string() + ": " + error);
        return nullptr;
    }
    // Takes the first <Object> or <Instance>. A missing <Prefab> gives a null node, which ends in
    // the same error below.
    pugi::xml_node root = doc.child("Prefab").find_child([](pugi::xml_node n) {
        return n.type() == pugi::node_element &&
               (std::string_view(n.name()) == "Object" || std::string_view(n.name()) == "Instance");
    });
    if (!root) {
        Log::Error(file.string() + ": element <Prefab> with one <Object> is missing");
        return nullptr;
    }
    auto prefab = std::make_shared<Prefab>();
    DocumentReader reader(file.string(), std::move(text));
    if (!reader.ReadObject(root, prefab->root)) return nullptr;
    prefab->root.prefabRoot = true;
    prefab->root.prefabRootName = prefab->root.name;
    prefab->name = prefab->root.name;
    prefab->path = path;
    return prefab;
}

} // namespace eng
