/*
 * Decides the run's difficulty and scales coins, blows, healing and enemy health by it. Current()
 * takes the override before the saved setting, and each scaling rule asks it afresh, so a changed
 * difficulty counts from the next call. On Normal every rule hands its input back unchanged. The
 * rules multiply in 64 bits and divide last, so fractions are cut off towards zero.
 */
#include "game/common/GameDifficulty.h"

#include "game/common/SettingsRecord.h"
#include "game/data/SafeInt.h"

#include <algorithm>

namespace {
// With health at most 2^20, the weight in Press() stays below 2^28, so its product with any int
// stays below 2^59.
constexpr std::int64_t kPressFineHp = std::int64_t{1} << 20;
} // namespace

GameDifficulty::Level GameDifficulty::Current() {
    if (override_) return *override_;
    return SettingsRecord::Current().difficulty;
}

void GameDifficulty::SetOverride(std::optional<Level> level) {
    override_ = level;
}

const char* GameDifficulty::Name(Level level) {
    switch (level) {
    case Level::Easy:
        return "easy";
    case Level::Hard:
        return "hard";
    case Level::Normal:
        break;
    }
    return "normal";
}

const char* GameDifficulty::Label(Level level) {
    switch (level) {
    case Level::Easy:
        return "EASY";
    case Level::Hard:
        return "HARD";
    case Level::Normal:
        break;
    }
    return "NORMAL";
}

std::optional<GameDifficulty::Level> GameDifficulty::Parse(const std::string& text) {
    for (Level level : {Level::Easy, Level::Normal, Level::Hard})
        if (text == Name(level)) return level;
    return std::nullopt;
}

int GameDifficulty::Pay(int coins) {
    switch (Current()) {
    case Level::Easy:
        return SafeInt::Clamp(std::int64_t{coins} * 3 / 4);
    case Level::Hard:
        // Coins come from content: a huge value must not overflow.
        return SafeInt::Clamp(std::int64_t{coins} * 5 / 4);
    case Level::Normal:
        break;
    }
    return coins;
}

int GameDifficulty::Blow(int points, int level) {
    if (Current() != Level::Hard || points <= 1) return points;
    level = std::clamp(level, 0, kLastLevel);
    // Level 9 counts as 7, so 90 points become 90 * 12 / 9 = 120; level 0 gives 50 and level 4
    // leaves 90.
    const int step = level == kHardEasedLevel ? level - kHardEasedBy : level;
    return std::max(
        1, SafeInt::Clamp(std::int64_t{points} * (kHardBlowBase + step) / (kHardBlowBase + kHardBlowEven)));
}

int GameDifficulty::Press(int points, int level, int heroHp, int heroFullHp) {
    if (Current() != Level::Hard || level < kHardPressFrom || points <= 1 || heroFullHp <= 0) return points;
    std::int64_t full = heroFullHp;
    std::int64_t left = std::clamp<std::int64_t>(heroHp, 0, full);
    // Content may hold any int: a coarser share keeps the product inside 64 bits.
    while (full > kPressFineHp) {
        // Halving both keeps their ratio, give or take the bits dropped.
        full >>= 1;
        left >>= 1;
    }
    // With 50 of 100 health left the weight is 2000 + 8000 = 10000, so the blow keeps its points;
    // at full health 10 points become 18, at none 2.
    const std::int64_t weight = kHardPressSpent * full + (kHardPressFresh - kHardPressSpent) * left;
    return std::max(1, SafeInt::Clamp(std::int64_t{points} * weight / (100 * full)));
}

int GameDifficulty::Heal(int points, int level) {
    if (Current() != Level::Hard || level < kHardPressFrom || points <= 1) return points;
    return std::max(1, SafeInt::Clamp(std::int64_t{points} * kHardHealShare / 100));
}

int GameDifficulty::Ease(int points) {
    if (Current() != Level::Easy || points <= 1) return points;
    return std::max(1, SafeInt::Clamp(std::int64_t{points} * kEasyBlow / 100));
}

int GameDifficulty::Toughness(int hp) {
    if (Current() != Level::Easy || hp <= 1) return hp;
    return std::max(1, SafeInt::Clamp(std::int64_t{hp} * kEasyToughness / 100));
}
