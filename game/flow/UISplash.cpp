/*
 * Waits `time` seconds, then starts loading the main menu and keeps the operation in async_.
 */
#include "game/flow/UISplash.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "game/common/GameSetting.h"

namespace {
const auto registration = eng::Register<UISplash>("UISplash")
                              .Field("time", &UISplash::time)
                              .Op("LoadStartMenu", &UISplash::LoadStartMenu);
}

void UISplash::Start() {
    // Invoke finds the method by name, so a rename must reach this string too.
    Invoke("LoadStartMenu", time);
}

void UISplash::LoadStartMenu() {
    async_ = eng::SceneManager::LoadSceneAsync(GameSetting::level_mainMenu);
}
