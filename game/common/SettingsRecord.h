#pragma once

#include <filesystem>
#include <string>

#include "game/common/GameDifficulty.h"

// The player's settings, kept in "settings.xml" in the save folder: the music and effect
// volumes (0 to 100), the stick mode, the difficulty, and the window's size and fullscreen
// state.
class SettingsRecord {
public:
    static constexpr const char* kFile = "settings.xml";

    int musicVolume = 100;
    int effectVolume = 100;
    bool stickDynamic = false;
    bool fullscreen = false;
    // A document from before the choice existed reads as Normal.
    GameDifficulty::Level difficulty = GameDifficulty::Level::Normal;
    // 0 until a window was remembered.
    int windowWidth = 0;
    int windowHeight = 0;

    // The process's settings, read from the save folder on first use.
    static SettingsRecord& Current();
    // Forgets what was read, so the next Current() reads the save folder again.
    static void Reset();

    static std::filesystem::path File();
    // A missing document keeps the defaults. A value that does not read is logged with the
    // file, element and attribute and keeps its default; the rest still load.
    void Load();
    // Writes the whole document at once (a temporary file renamed over the old one) and
    // writes a "save" event for each value that changed. False, logged, when it fails:
    // the old document is then left as it was.
    bool Save();
    // The volumes to the mixer's groups and the stick mode to the game's setting.
    void Apply() const;

    bool operator==(const SettingsRecord&) const = default;

private:
    std::string Text() const;
};
