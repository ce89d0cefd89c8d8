#include "game/menus/UISelectMenu.h"

#include "engine/core/TypeRegistry.h"
#include "game/level/AssetManager.h"

namespace {
const auto registration = eng::Register<UISelectMenu>("UISelectMenu");
}

void UISelectMenu::Awake() {
    // Opened straight from the command line the start menu never ran, so the template
    // store is still empty.
    if (AssetManager::assetDict.empty()) AssetManager::LoadTemplates();
    eng::SceneObject* helper = AssetManager::Spawn("SelectHelper");
    if (!helper) return;
    helper->transform().SetParent(&transform(), false);
    helper->transform().localPosition = {0, 0, 0};
    helper->transform().localScale = {1, 1, 1};
    // The menu clip stays the one authored on the helper's own source until the music
    // holder offers its clips to other subsystems.
}
