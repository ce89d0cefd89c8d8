/*
 * Turns lock and grade values into decisions and hands the resulting changes to XmlManager, which
 * does the loading, checking and saving.
 */
#include "game/data/LevelProgress.h"

#include <string>

#include "game/data/XmlManager.h"

bool LevelProgress::IsUnlocked(const pugi::xml_node& lockInfo) {
    return std::string_view(lockInfo.attribute("lock").value()) != "0";
}

bool LevelProgress::IsBetterScore(int storedScore, ScoreGrade grade) {
    const bool graded =
        storedScore >= static_cast<int>(ScoreGrade::S) && storedScore <= static_cast<int>(ScoreGrade::D);
    // With 2 (B) stored, A (1) wins while B and C do not; a stored 7 or -1 loses to any grade.
    return !graded || static_cast<int>(grade) < storedScore;
}

void LevelProgress::UnlockNextLevel(int wonLevelId) {
    XmlManager::SetXml("levelLock", "/Infos/Info", wonLevelId + 1, "lock", "1");
}

bool LevelProgress::SaveScoreIfBetter(int levelId, int storedScore, ScoreGrade grade) {
    if (!IsBetterScore(storedScore, grade)) return false;
    return XmlManager::SetXml("MapInfo", "/Infos/Info", std::string("levelId"), levelId, "score",
                              std::to_string(static_cast<int>(grade)));
}
