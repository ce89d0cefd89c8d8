/*
 * Grades a run by counting how many of three criteria it misses; meeting a standard exactly is a
 * pass.
 */
#include "game/menus/ScoreRule.h"

ScoreInfo ScoreRule::Account(const ScoreInfo& scoreInfo) {
    ScoreInfo result;
    result.isComboPass = scoreInfo.myCombo >= scoreInfo.standardCombo;
    // Product first, then integer division: 7 s at 50 % needs 3 s.
    result.isTimePass = scoreInfo.remainTime >= scoreInfo.startTime * scoreInfo.pctTime / 100;
    result.isHPPass = scoreInfo.remainHP >= scoreInfo.startHP * scoreInfo.pctHP / 100;
    const int failed = !result.isComboPass + !result.isTimePass + !result.isHPPass;
    // The count, 0 to 3, is used directly as the enum value, so the order of ScoreGrade's values
    // is part of the rule.
    result.scoreGrade = static_cast<ScoreGrade>(failed);
    return result;
}
