#pragma once

#include "game/menus/ScoreInfo.h"

// Turns a run's figures into the three criteria and the grade.
class ScoreRule {
public:
    ScoreRule() = delete;
    // Only the pass flags and the grade of the result are set; the input is untouched.
    static ScoreInfo Account(const ScoreInfo& scoreInfo);
};
