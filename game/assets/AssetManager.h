#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/World.h"

// Every scene-object template of the game by name, loaded once from the built-in
// "Prefabs" folder and kept for the whole run.
class AssetManager : public eng::Component {
public:
    static AssetManager* Instance() { return eng::World::Service<AssetManager>(); }

    static inline std::map<std::string, std::shared_ptr<eng::Prefab>, std::less<>> assetDict;

    void Awake() override;

    // Adds every template under the folder; stops at the first name already present.
    // Returns how many were added.
    static int LoadTemplates(std::string_view folder = "Prefabs");
    static std::shared_ptr<eng::Prefab> TryGetTemplate(std::string_view name);
    static eng::SceneObject* Spawn(std::string_view name, eng::Vector2 pos, eng::Vector3 rot,
                                   eng::Transform* parent);
    static eng::SceneObject* Spawn(std::string_view name, eng::Vector2 pos, eng::Vector3 rot);
    static eng::SceneObject* Spawn(std::string_view name, eng::Vector2 pos);
    static eng::SceneObject* Spawn(std::string_view name);
};
