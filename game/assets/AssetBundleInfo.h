#pragma once

#include <string>

// One bundle of the "AssetBundles" manifest.
struct AssetBundleInfo {
    std::string bundleName; // file name without extension
    std::string url;        // download address
    std::string version;    // compared as an exact string
    std::string size;       // kept, not interpreted
};
