#pragma once

#include <pugixml.hpp>

#include "game/data/ScoreGrade.h"

// The rules of the level locks ("levelLock") and best grades ("MapInfo"), which no
// component owns: the level select reads them, the play scene and the results write them.
class LevelProgress {
public:
    LevelProgress() = delete;

    // "0" is locked; anything else, a missing "lock" included, is playable.
    static bool IsUnlocked(const pugi::xml_node& lockInfo);
    // A stored "score" outside 0 to 4 means no grade yet, which any grade beats;
    // otherwise only a smaller number (S is 0) is better.
    static bool IsBetterScore(int storedScore, ScoreGrade grade);
    // Writes "lock" = "1" on the "levelLock" element of the level after `wonLevelId`;
    // after the last level the document is rewritten unchanged.
    static void UnlockNextLevel(int wonLevelId);
    // Writes "score" on the level's "MapInfo" element when the grade beats the stored
    // one; returns whether it wrote (a failed save is reported by the store).
    static bool SaveScoreIfBetter(int levelId, int storedScore, ScoreGrade grade);
};
