/*
 * Decides whether the fight listens to the player. During static initialisation it hands its three
 * functions to FightGate; Open starts from Runs and then looks for whatever holds the fight.
 */
#include "game/flow/FightInput.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/actors/FightGate.h"
#include "game/common/GameSetting.h"
#include "game/flow/FightWindow.h"
#include "game/flow/GameManager2D.h"

namespace {
// The actors ask the gate; these rules answer it from the start.
const bool installed =
    (FightGate::Install(&FightInput::Runs, &FightInput::Open, &FightInput::InCourse), true);
} // namespace

bool FightInput::Open() {
    if (!Runs()) return false;
    // A stopped clock is enough to refuse; the two checks below also refuse while time still runs.
    if (eng::Time::timeScale() <= 0) return false;
    GameManager2D* manager = GameManager2D::share();
    if (FightWindow* window = FightWindow::share(); window && window->isShow) return false;
    if (manager && manager->pausePanel && manager->pausePanel->activeInHierarchy()) return false;
    return true;
}

bool FightInput::Runs() {
    return GameSetting::isGame || InCourse();
}

bool FightInput::InCourse() {
    GameManager2D* manager = GameManager2D::share();
    return manager && manager->isCourse;
}
