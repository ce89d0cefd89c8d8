#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AnyAsset.h"
#include "engine/core/Resources.h"

// An asset from the downloaded bundles by its manifest name, or else the built-in resource
// at a fallback path, so that scenes still work before (or without) the download screen:
//   BundledAsset::Get<eng::AudioClip>("fight1", "Sound/Music/fight1")
//   BundledAsset::Get<eng::Sprite>("map_street_02", "Sprites/Map/street_02")
class BundledAsset {
public:
    // The loaded bundle asset of that name, whatever its type; empty when not loaded.
    static eng::AnyAsset Find(std::string_view assetName);

    template <class T>
    static std::shared_ptr<T> Get(std::string_view assetName, std::string_view fallbackPath = {}) {
        if (std::shared_ptr<T> bundled = Find(assetName).As<T>()) return bundled;
        if (fallbackPath.empty()) return nullptr;
        return eng::Resources::Load<T>(fallbackPath);
    }
};
