#pragma once

#include <string>

// The key that scrambles downloadable asset files. The packing tool and the loader both
// take it from here; RL_ASSET_KEY (5 ASCII characters) overrides the default.
class CipherSettings {
public:
    static constexpr int kKeyLength = 5;
    static const std::string& DefaultKey();
    // The override when it is usable, else the default.
    static std::string Key();
    static bool IsUsableKey(const std::string& key);
};
