#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class LevelEvent;

// With --autoplay, clicks through the menus as a player would, pressing the same
// buttons after short pauses: the start menu's start button, then on the level select
// the first playable level without a grade and the start button. With every level graded
// the run is over and the program is asked to quit.
class MenuAutoplay : public eng::Component {
public:
    eng::Ref<eng::Button> startButton; // the start menu's; empty on the level select
    float thinkTime = 1.0f;            // before the first press
    float stepTime = 0.7f;             // between presses

    void Start() override;

    // The level a player would take next: the first playable one without a grade, else
    // the last playable one; null when none is playable.
    static LevelEvent* ChooseLevel();
    // Every level of the level select has a grade: nothing is left to play.
    static bool AllGraded();
    // Whether the saved progress reads whole, so that the screen's grades are real: a
    // level select that could not read "levelLock" or "MapInfo" shows levels it never
    // filled in. allGraded: every "MapInfo" element holds a grade, S to D.
    static bool ReadProgress(bool& allGraded, std::string& error);

private:
    eng::Routine ClickThrough();
    static void PressLogged(eng::Button* button);
    // The run fails: what the bot could not do is recorded and the program exits with 1.
    static void Fail(const std::string& error);
};
