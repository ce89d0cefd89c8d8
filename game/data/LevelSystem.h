#pragma once

#include <string>
#include <vector>

#include "game/data/Level.h"

// The level list document. It keeps the store's rules (copy on first use, one save per
// change) in its own code.
class LevelSystem {
public:
    LevelSystem() = delete;

    static inline std::string xmlName = "level_01";

    static std::vector<Level> LoadLevels();
    // Sets "unlock" on every "/levels/level" whose "id" reads exactly `id`, then saves.
    static void SetLevels(int id, bool unlock);
};
