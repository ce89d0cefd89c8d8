#pragma once

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/web/Web.h"
#include "game/common/GameSetting.h"
#include "support/TempDir.h"
#include "tests/engine/bundle/AssetTestSupport.h"

// A build list whose one scene is a bare start menu (its marker object shows it opened).
inline void WriteBareStartMenu(const TempDir& res) {
    res.Write("Scenes/BuildScenes.xml", R"(<Scenes first="StartMenu">
            <Scene id="0" name="StartMenu" file="Scenes/StartMenu"/></Scenes>)");
    res.Write("Scenes/StartMenu.xml", R"(<Scene><Object name="MenuMarker"/></Scene>)");
}

// The scenes read from `res`, the scene manager installed and at its start.
inline bool InstallScenesFrom(const TempDir& res) {
    eng::Resources::SetRoot(res.path());
    if (!eng::SceneManager::LoadBuildList()) return false;
    eng::SceneManager::Install();
    eng::SceneManager::Reset();
    return true;
}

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
