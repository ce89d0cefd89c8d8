#pragma once

#include "engine/core/SceneManager.h"
#include "engine/web/Web.h"
#include "game/common/GameSetting.h"
#include "tests/engine/bundle/AssetTestSupport.h"

// The game's start-up as the asset tests wait for it.
inline bool AtStartMenu() {
    return eng::SceneManager::GetActiveScene().id == GameSetting::level_mainMenu;
}

// Runs the start-up until the start menu opens or nothing has been downloading for a while.
inline void RunToStartMenuOrIdle() {
    int still = 0;
    StepUntil([&] {
        if (AtStartMenu()) return true;
        still = eng::Web::Get().RunningCount() == 0 ? still + 1 : 0;
        return still > 30;
    });
}
