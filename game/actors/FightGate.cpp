/*
 * Answers each question through an installed function pointer. A null rule has a fallback: Runs
 * reads GameSetting::isGame, Open follows Runs, and InCourse is false.
 */
#include "game/actors/FightGate.h"

#include "game/common/GameSetting.h"

// Constant-initialised: an installer elsewhere may run before this file's own start-up.
FightGate::Rule FightGate::runs_ = nullptr;
FightGate::Rule FightGate::open_ = nullptr;
FightGate::Rule FightGate::inCourse_ = nullptr;

void FightGate::Install(Rule runs, Rule open, Rule inCourse) {
    runs_ = runs;
    open_ = open;
    inCourse_ = inCourse;
}

bool FightGate::Runs() {
    return runs_ ? runs_() : GameSetting::isGame;
}

bool FightGate::Open() {
    return open_ ? open_() : Runs();
}

bool FightGate::InCourse() {
    return inCourse_ && inCourse_();
}
