#pragma once

#include <string>

// One asset of a bundle, as the manifest (or the scrambled-asset list) names it.
struct AssetInfo {
    std::string url;
    std::string assetName;
    std::string bundleName;
    std::string version;
};
