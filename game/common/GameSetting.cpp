/*
 * Changes the process-wide flags: the next scene, the end of test mode and the starting values.
 */
#include "game/common/GameSetting.h"

#include "engine/core/SceneManager.h"

void GameSetting::LoadSceneOnLoading(int level) {
    NextSceneId = level;
    eng::SceneManager::LoadScene(NextSceneId);
}

void GameSetting::ClearTestMode() {
    if (!keepTestMode) isTest = false;
}

void GameSetting::ResetToDefaults() {
    // Repeats the header's initial values, so a new default belongs in both; keepTestMode stays as
    // set.
    isMusic = true;
    isSound = true;
    curLevelId = 2;
    passLevelId = 0;
    isGame = false;
    isTest = true;
    NextSceneId = 1;
    MaxGroundHeight = -0.5f;
    MinGroundHeight = -2.0f;
    UpMaxPos = 2.0f;
    UpPosY = -0.5f;
    BottomPosY = -2.0f;
    joystickDynamic = false;
}
