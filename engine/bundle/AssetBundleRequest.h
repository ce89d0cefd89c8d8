#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/bundle/AssetBundle.h"

namespace eng {

// A bundle file opened for a routine that waits on it; done by the next frame.
struct AssetBundleRequest {
    std::filesystem::path file;
    std::shared_ptr<AssetBundle> assetBundle; // null when the file is not a bundle
    std::string error;
    float progress = 0;
    bool isDone = false;
};

} // namespace eng
