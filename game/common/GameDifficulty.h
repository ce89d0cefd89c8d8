#pragma once

#include <optional>
#include <string>

// How hard the street fights back. Normal is the game as it always played; Hard brings a
// crowd that surrounds the hero and pays more; Easy swings less often and pays less.
class GameDifficulty {
public:
    enum class Level : int { Easy = 0, Normal = 1, Hard = 2 };

    // The run's difficulty: the one-run override if set, else the saved setting.
    static Level Current();
    static bool IsHard() { return Current() == Level::Hard; }
    static bool IsEasy() { return Current() == Level::Easy; }
    // Over the saved setting for this run only (--difficulty); never saved.
    static void SetOverride(std::optional<Level> level);

    // "easy", "normal" or "hard".
    static const char* Name(Level level);
    // The word shown to the player: "EASY", "NORMAL", "HARD".
    static const char* Label(Level level);
    static std::optional<Level> Parse(const std::string& text);

    // Coins (drops and the results' reward) scale with the difficulty.
    static int Pay(int coins);
    // A blow's points on level `level`: Hard's blows start lighter than the record's and
    // grow heavier along the row, level by level.
    static int Blow(int points, int level);

    // Hard's blows weigh (base + level) / (base + even): the record's own on level `even`.
    static constexpr int kHardBlowBase = 5;
    static constexpr int kHardBlowEven = 4;
    static constexpr int kLastLevel = 12;

private:
    static inline std::optional<Level> override_;
};
