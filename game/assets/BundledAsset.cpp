/*
 * Asks the current AssetsManager for the name and gives an empty asset when there is no manager.
 */
#include "game/assets/BundledAsset.h"

#include "game/assets/AssetsManager.h"

eng::AnyAsset BundledAsset::Find(std::string_view assetName) {
    const AssetsManager* manager = AssetsManager::share();
    return manager ? manager->GetAssetByName(assetName) : eng::AnyAsset{};
}
