/*
 * Keeps assets in a map by name, with a parallel list of the saved ones as prefabs; a lookup that
 * misses returns an empty asset.
 */
#include "game/assets/AssetsHelper.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {
const auto registration = eng::Register<AssetsHelper>("AssetsHelper");
}

void AssetsHelper::Awake() {
    eng::World::Get().DontDestroyOnLoad(&gameObject());
}

bool AssetsHelper::SaveAssets(std::string_view assetName, eng::AnyAsset asset) {
    // Tested before either container is touched, so a refused name adds to neither.
    if (assetDict.count(assetName)) {
        eng::Log::Error("asset \"" + std::string(assetName) + "\" is already saved");
        return false;
    }
    // The cast must come before the next line moves the asset away.
    objects.push_back(asset.As<eng::Prefab>());
    assetDict.emplace(std::string(assetName), std::move(asset));
    return true;
}

eng::AnyAsset AssetsHelper::GetObjectByName(std::string_view assetName) const {
    auto it = assetDict.find(assetName);
    return it == assetDict.end() ? eng::AnyAsset{} : it->second;
}
