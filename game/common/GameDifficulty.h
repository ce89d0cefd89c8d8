#pragma once

#include <optional>
#include <string>

// How hard the street fights back. Normal is the game as it always played; Hard brings a
// crowd that surrounds the hero, presses it hard on the late levels and pays more; Easy's
// crowd swings less often, is softer and pays less.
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
    // Hard's late levels press a fresh hero and ease off a beaten one: from level
    // kHardPressFrom a blow of `points` weighs kHardPressFresh hundredths of itself on a hero at
    // full health, falling in a line to kHardPressSpent on one at none. The hero loses its
    // health early in a fight rather than all at once at its end.
    static int Press(int points, int level, int heroHp, int heroFullHp);
    // Easy's blows and bosses' skills weigh kEasyBlow hundredths of the record's.
    static int Ease(int points);
    // What a health potion of `points` gives back on level `level`: half on Hard's late levels.
    static int Heal(int points, int level);
    // An enemy's health from its record's: less on Easy.
    static int Toughness(int hp);

    // Hard's blows weigh (base + level) / (base + even): the record's own on level `even`.
    static constexpr int kHardBlowBase = 5;
    static constexpr int kHardBlowEven = 4;
    static constexpr int kLastLevel = 12;
    // Level 9 brings the heavies in pairs before the hero has the coins to meet them: its
    // crowd hits as level 7's.
    static constexpr int kHardEasedLevel = 9;
    static constexpr int kHardEasedBy = 2;
    static constexpr int kHardPressFrom = 9;
    static constexpr int kHardPressFresh = 180;
    static constexpr int kHardPressSpent = 20;
    static constexpr int kHardHealShare = 50; // percent
    static constexpr int kEasyToughness = 55; // percent
    static constexpr int kEasyBlow = 50;      // hundredths

private:
    static inline std::optional<Level> override_;
};
