#pragma once

#include "game/common/SharedEnums.h"

// The run's figures against the level's standards, and the outcome of grading them.
class ScoreInfo {
public:
    int myCombo = 0;
    int standardCombo = 0;
    int remainTime = 0;
    int startTime = 0;
    int pctTime = 0;
    int remainHP = 0;
    int startHP = 0;
    int pctHP = 0;
    bool isComboPass = false;
    bool isTimePass = false;
    bool isHPPass = false;
    ScoreGrade scoreGrade = ScoreGrade::S;
};
