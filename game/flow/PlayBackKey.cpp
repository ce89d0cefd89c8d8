/*
 * Turns a back-key press into at most one action in the play scene. Update polls the key, and Back
 * checks its candidates in a fixed order and returns at the first that applies, so the order of
 * the checks is the priority. The settings panel and the chat are closed directly; the other
 * branches go through PressShown, so the button's own handlers do the work.
 */
#include "game/flow/PlayBackKey.h"

#include "engine/core/EventLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/flow/FightWindow.h"
#include "game/flow/GameManager2D.h"
#include "game/flow/SettingsPanel.h"
#include "game/level/ChatWindow.h"

namespace {
const auto registration = eng::Register<PlayBackKey>("PlayBackKey")
                              .Field("windowAnswers", &PlayBackKey::windowAnswers)
                              .Field("settingsPanel", &PlayBackKey::settingsPanel)
                              .Field("resultsContinue", &PlayBackKey::resultsContinue)
                              .Field("pausePanel", &PlayBackKey::pausePanel)
                              .Field("pauseResume", &PlayBackKey::pauseResume)
                              .Field("pauseOpen", &PlayBackKey::pauseOpen)
                              .Op("Back", &PlayBackKey::Back);

// Hidden windows are active and shrunk to nothing.
bool Shown(eng::SceneObject* o) {
    // Being active is not enough: a button at scale 1 under a window scaled to 0 is active yet
    // invisible, so the loop climbs through the parents. Only an exact zero on x or y hides; 0.01
    // still counts as shown.
    if (!o || !o->activeInHierarchy()) return false;
    for (const eng::Transform* t = &o->transform(); t; t = t->parent())
        if (t->localScale.x == 0 || t->localScale.y == 0) return false;
    return true;
}

// Pressed as a click would, when it is shown and can be clicked.
bool PressShown(eng::SceneObject* o, const char* what) {
    if (!Shown(o)) return false;
    eng::Button* button = o->GetComponent<eng::Button>();
    if (!button || !button->IsInteractable()) return false;
    // Recorded before the press, so this entry precedes whatever the button's handlers log.
    eng::EventLog::Record("back_key", {{"does", what}, {"button", o->name}});
    button->Press();
    return true;
}
} // namespace

void PlayBackKey::Update() {
    if (eng::Input::GetBackKeyDown()) Back();
}

bool PlayBackKey::Back() {
    // The settings panel sits over the pause panel: only it closes.
    if (settingsPanel && settingsPanel->gameObject().activeInHierarchy()) {
        eng::EventLog::Record("back_key",
                              {{"does", "settings"}, {"button", settingsPanel->gameObject().name}});
        settingsPanel->Close();
        return true;
    }
    // A visiting boss's talk is closed as a whole; the boss then walks off.
    if (ChatWindow* chat = ChatWindow::share(); chat && chat->isChat) {
        eng::EventLog::Record("back_key", {{"does", "answer"}, {"button", chat->gameObject().name}});
        chat->Hide();
        return true;
    }
    for (const eng::Ref<eng::SceneObject>& answer : windowAnswers)
        if (PressShown(answer.get(), "answer")) return true;
    const GameManager2D* manager = GameManager2D::share();
    // Outside Gaming this returns even when the continue button is hidden, so the knapsack and
    // pause checks below are not reached.
    if (manager && manager->gameState != GameState::Gaming)
        return PressShown(resultsContinue.get(), "results");
    if (FightWindow* window = FightWindow::share(); window && window->isShow && window->CloseButton())
        return PressShown(window->CloseButton(), "knapsack");
    // An open pause panel also ends the search: if its resume button cannot be pressed, the result
    // is false and pauseOpen is not tried.
    if (pausePanel && pausePanel->activeInHierarchy()) return PressShown(pauseResume.get(), "unpause");
    return PressShown(pauseOpen.get(), "pause");
}
