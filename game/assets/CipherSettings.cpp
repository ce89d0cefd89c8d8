/*
 * Chooses the asset key from the environment or the built-in default.
 */
#include "game/assets/CipherSettings.h"

#include <cstdlib>

const std::string& CipherSettings::DefaultKey() {
    static const std::string key = "Rl4n3";
    return key;
}

bool CipherSettings::IsUsableKey(const std::string& key) {
    if (key.size() != static_cast<size_t>(kKeyLength)) return false;
    // Space (0x20) through tilde (0x7e) pass; control characters and non-ASCII bytes fail.
    for (unsigned char c : key)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

std::string CipherSettings::Key() {
    if (const char* env = std::getenv("RL_ASSET_KEY")) {
        std::string key(env);
        // An unusable override is dropped without a log.
        if (IsUsableKey(key)) return key;
    }
    return DefaultKey();
}
