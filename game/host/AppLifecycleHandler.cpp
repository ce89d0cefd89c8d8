/*
 * Turns changes of the app's state into a pause, a hold on the sound and a round of saves. Install
 * subscribes OnAppState, which picks the steps for each state. Coins, pack and pause go out
 * through static events to their subscribers, while the hero's record is saved by a direct call.
 */
#include "game/host/AppLifecycleHandler.h"

#include <exception>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/AppLifecycle.h"
#include "game/data/HeroInfoManager2D.h"

namespace {
bool installed = false;
// Only the address matters: Add and RemoveAll must be given the same one.
const int owner = 0; // the subscription's key

template <class F> void Guarded(const char* what, F&& save) {
    try {
        save();
    } catch (const std::exception& e) {
        // The store has logged the document already; the other saves still go.
        eng::Log::Error(std::string("saving ") + what + " on leaving the screen failed: " + e.what());
    }
}
} // namespace

void AppLifecycleHandler::Install() {
    // A second subscription would run every pause and save twice.
    if (installed) return;
    installed = true;
    eng::AppLifecycle::changed().Add(&owner, [](eng::AppState s) { OnAppState(s); });
}

void AppLifecycleHandler::Uninstall() {
    eng::AppLifecycle::changed().RemoveAll(&owner);
    installed = false;
}

void AppLifecycleHandler::OnAppState(eng::AppState state) {
    switch (state) {
    case eng::AppState::Background:
        PauseFight();
        eng::Audio::Pause();
        FlushSaves();
        break;
    case eng::AppState::Foreground:
        eng::Audio::Resume();
        break;
    case eng::AppState::Terminating:
    case eng::AppState::LowMemory:
        FlushSaves();
        break;
    }
}

void AppLifecycleHandler::PauseFight() {
    // The knapsack, the pause panel or a window holds the fight already.
    if (eng::Time::timeScale() == 0) return;
    onPauseFight().Raise();
}

void AppLifecycleHandler::FlushSaves() {
    // Each save has its own guard, so a std::exception from the coins still lets the hero and the
    // pack be written.
    Guarded("the coins", [] { onSaveCoins().Raise(); });
    if (HeroInfoManager2D* records = HeroInfoManager2D::share())
        Guarded("the hero", [&] { records->SaveHeroInfoToXml(); });
    Guarded("the pack", [] { onSavePack().Raise(); });
    eng::EventLog::Record("saves_flushed");
}

// A local static is built on first use, so subscribing does not depend on the order in which
// globals are initialised.
eng::Event<>& AppLifecycleHandler::onPauseFight() {
    static eng::Event<> event;
    return event;
}

eng::Event<>& AppLifecycleHandler::onSaveCoins() {
    static eng::Event<> event;
    return event;
}

eng::Event<>& AppLifecycleHandler::onSavePack() {
    static eng::Event<> event;
    return event;
}
