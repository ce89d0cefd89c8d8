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
    // An ordinary blow's points: Hard's crowd swings far more often with lighter blows, so
    // it wears the hero down rather than felling it in one unlucky burst.
    static int Blow(int points);

    static constexpr int kHardBlowTenths = 8;

private:
    static inline std::optional<Level> override_;
};
