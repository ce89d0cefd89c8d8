#pragma once

#include <string>

#include "game/data/ScoreGrade.h"

// One entry of the level list "level_01".
struct Level {
    std::string ID;
    std::string Name;
    bool UnLock = false;
    ScoreGrade scoreGrade = ScoreGrade::S;
};
