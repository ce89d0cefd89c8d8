/*
 * Turns a failed level start into a way back: the error is counted, logged and recorded, a notice
 * is queued, and the level select is loaded. In an autoplay run it also requests quitting with
 * exit status 1.
 */
#include "game/flow/LevelFault.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/RunFlags.h"
#include "engine/core/SceneManager.h"
#include "game/common/GameSetting.h"
#include "game/presentation/SceneNotice.h"

void LevelFault::Raise(int level, const std::string& error) {
    ++count_;
    lastError_ = error;
    eng::Log::Error("level " + std::to_string(level) + " not started: " + error);
    eng::EventLog::Record("level_error", {{"level", level}, {"error", error}});
    GameSetting::isGame = false;
    // Queued before the load is requested, because the notice is meant for the scene that follows.
    SceneNotice::ShowOnNextScene("Level " + std::to_string(level) + " cannot be played: " + error,
                                 GameSetting::level_select);
    eng::SceneManager::LoadScene(GameSetting::level_select);
    if (eng::RunFlags::autoplay) {
        // The bot never counts a level it could not play as done: its run fails here.
        eng::EventLog::Record("autoplay", {{"do", "error"}, {"level", level}, {"error", error}});
        eng::RunFlags::exitStatus = 1;
        eng::RunFlags::quitRequested = true;
    }
}

void LevelFault::Reset() {
    count_ = 0;
    lastError_.clear();
    SceneNotice::Reset();
}
