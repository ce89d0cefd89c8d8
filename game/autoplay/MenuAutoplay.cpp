/*
 * Clicks through the menus as a coroutine, one pass per screen. Where a start button is set it
 * presses that and ends; otherwise it reads the saved progress, then either ends the run, because
 * every level has a grade or something failed, or opens a level and its challenge button. Pauses
 * between presses let each panel appear before the next tap. A run ends through RunFlags, with
 * exit status 1 only on failure.
 */
#include "game/autoplay/MenuAutoplay.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/RunFlags.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"
#include "game/menus/LevelEvent.h"
#include "game/menus/UISelectManager.h"
#include "game/menus/UISelectMap.h"

namespace {
const auto registration = eng::Register<MenuAutoplay>("MenuAutoplay")
                              .Field("startButton", &MenuAutoplay::startButton)
                              .Field("thinkTime", &MenuAutoplay::thinkTime)
                              .Field("stepTime", &MenuAutoplay::stepTime);

// Relies on S to D being consecutive values in the enum; anything outside that range means not
// played yet.
bool Graded(ScoreGrade g) {
    const int v = static_cast<int>(g);
    return v >= static_cast<int>(ScoreGrade::S) && v <= static_cast<int>(ScoreGrade::D);
}
} // namespace

void MenuAutoplay::Start() {
    if (eng::RunFlags::autoplay) StartCoroutine(ClickThrough());
}

// The first unlocked level without a grade wins. If all unlocked ones have grades, the last of
// them is played again; null means none can be played.
LevelEvent* MenuAutoplay::ChooseLevel() {
    UISelectManager* manager = UISelectManager::share.get();
    if (!manager) return nullptr;
    LevelEvent* lastPlayable = nullptr;
    for (const auto& ref : manager->myLevelEvents) {
        LevelEvent* e = ref.get();
        if (!e || !e->gameObject().activeInHierarchy() || !e->level.UnLock) continue;
        if (!Graded(e->level.scoreGrade)) return e;
        lastPlayable = e;
    }
    return lastPlayable;
}

// An empty list counts as not finished, so a screen without levels can't end the run as done.
bool MenuAutoplay::AllGraded() {
    UISelectManager* manager = UISelectManager::share.get();
    if (!manager || manager->myLevelEvents.empty()) return false;
    for (const auto& ref : manager->myLevelEvents)
        if (!ref || !Graded(ref->level.scoreGrade)) return false;
    return true;
}

bool MenuAutoplay::ReadProgress(bool& allGraded, std::string& error) {
    allGraded = true;
    try {
        // The result is dropped: the call is there so that an unreadable lock list fails here,
        // through the catch below.
        XmlManager::GetXml("levelLock", "/Infos/Info", false);
        for (const pugi::xml_node& e : XmlManager::GetXml("MapInfo", "/Infos/Info", false)) {
            // An unreadable grade is no grade, as the level select shows it.
            int score = -1;
            allGraded = allGraded && XmlField::TryParseInt(XmlField::Text(e, "score"), score) &&
                        score >= static_cast<int>(ScoreGrade::S) && score <= static_cast<int>(ScoreGrade::D);
        }
    } catch (const XmlDataError& e) {
        error = e.what();
        return false;
    }
    return true;
}

// Only asks for the run to quit; the caller still has to leave the coroutine itself.
void MenuAutoplay::Fail(const std::string& error) {
    eng::EventLog::Record("autoplay", {{"do", "error"}, {"error", error}});
    eng::Log::Error("autoplay: stopped: " + error);
    eng::RunFlags::exitStatus = 1;
    eng::RunFlags::quitRequested = true;
}

void MenuAutoplay::PressLogged(eng::Button* button) {
    if (!button) return;
    eng::EventLog::Record("autoplay", {{"press", button->name()}});
    button->Press();
}

eng::Routine MenuAutoplay::ClickThrough() {
    co_await eng::Wait(thinkTime);
    if (startButton) {
        PressLogged(startButton.get());
        co_return;
    }
    bool graded = false;
    std::string error;
    if (!ReadProgress(graded, error)) {
        Fail("the level list cannot be read: " + error);
        co_return;
    }
    // Both the levels on screen and the stored scores must agree. The file alone isn't enough,
    // since one without entries leaves graded true.
    if (AllGraded() && graded) {
        eng::EventLog::Record("autoplay", {{"do", "done"}});
        eng::RunFlags::quitRequested = true;
        co_return;
    }
    LevelEvent* level = ChooseLevel();
    if (!level) {
        // Idling here would never end the run.
        Fail("no level on the level select can be played");
        co_return;
    }
    // The level may go away during the waits, so it is held by a Ref and tested again before its
    // button is pressed.
    eng::Ref<LevelEvent> chosen(level);
    // Its map panel has to be zoomed in before the level button takes a tap.
    if (eng::Transform* parent = level->transform().parent())
        if (UISelectMap* map = parent->gameObject().GetComponent<UISelectMap>()) {
            PressLogged(map->myButton.get());
            co_await eng::Wait(stepTime);
        }
    if (!chosen) co_return;
    PressLogged(chosen->myButton.get());
    co_await eng::Wait(stepTime);
    // Fetched again after the wait, as the manager may have gone with its screen.
    UISelectManager* manager = UISelectManager::share.get();
    if (manager && manager->btn_challenge) PressLogged(manager->btn_challenge->GetComponent<eng::Button>());
}
