#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AnyAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"

// A named store of loaded assets for the bundle test screen; survives scene changes.
class AssetsHelper : public eng::Component {
public:
    static AssetsHelper* share() { return eng::World::Service<AssetsHelper>(); }

    std::map<std::string, eng::AnyAsset, std::less<>> assetDict;
    // The templates among the saved assets, an empty entry for any other asset.
    std::vector<std::shared_ptr<eng::Prefab>> objects;

    void Awake() override;
    // False when the name is already saved (nothing changes then).
    bool SaveAssets(std::string_view assetName, eng::AnyAsset asset);
    int GetAssetListCount() const { return static_cast<int>(assetDict.size()); }
    eng::AnyAsset GetObjectByName(std::string_view assetName) const;
};
