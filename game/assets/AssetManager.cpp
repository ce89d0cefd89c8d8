/*
 * Fills a static dictionary of prefabs when the component awakes and creates scene objects from it
 * by name. The Spawn overloads supply a zero position or rotation where none is given and end in
 * the one that looks up the template and instantiates it. A name is found only after LoadTemplates
 * has run.
 */
#include "game/assets/AssetManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {
const auto registration = eng::Register<AssetManager>("AssetManager");
}

void AssetManager::Awake() {
    LoadTemplates("Prefabs");
    eng::World::Get().DontDestroyOnLoad(&gameObject());
}

int AssetManager::LoadTemplates(std::string_view folder) {
    int added = 0;
    for (const std::string& path : eng::Resources::ListAll(folder, eng::Prefab::ResourceExtensions())) {
        auto prefab = eng::Resources::Load<eng::Prefab>(path);
        if (!prefab) {
            // An unreadable file is skipped and not counted, and loading goes on.
            eng::Log::Error("template \"" + path + "\" could not be read");
            continue;
        }
        // The key is the prefab's own name, not its path, so equal names in different folders
        // collide. If the third of five is a duplicate, 2 is returned and the last two are not
        // tried.
        if (!assetDict.emplace(prefab->name, prefab).second) {
            // As with a dictionary add: the duplicate fails and the rest are not added.
            eng::Log::Error("template name \"" + prefab->name + "\" (" + path +
                            ") is already in the dictionary");
            break;
        }
        ++added;
    }
    return added;
}

std::shared_ptr<eng::Prefab> AssetManager::TryGetTemplate(std::string_view name) {
    auto it = assetDict.find(name);
    if (it == assetDict.end()) {
        // A miss gives null, which every Spawn passes on, so callers must test the result.
        eng::Log::Info(std::string(name) + " is null!");
        return nullptr;
    }
    return it->second;
}

eng::SceneObject* AssetManager::Spawn(std::string_view name, eng::Vector2 pos, eng::Vector3 rot,
                                      eng::Transform* parent) {
    eng::SceneObject* o = Spawn(name, pos, rot);
    if (o && parent) o->transform().SetParent(parent);
    return o;
}

eng::SceneObject* AssetManager::Spawn(std::string_view name, eng::Vector2 pos, eng::Vector3 rot) {
    auto prefab = TryGetTemplate(name);
    if (!prefab) return nullptr;
    return eng::World::Get().Instantiate(*prefab, eng::Vector3(pos.x, pos.y, 0), rot);
}

eng::SceneObject* AssetManager::Spawn(std::string_view name, eng::Vector2 pos) {
    return Spawn(name, pos, {});
}

eng::SceneObject* AssetManager::Spawn(std::string_view name) {
    return Spawn(name, {0, 0}, {});
}
