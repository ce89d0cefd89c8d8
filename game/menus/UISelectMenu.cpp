#include "game/menus/UISelectMenu.h"

#include "game/menus/UISelectManager.h"
#include "game/presentation/BgmManager.h"

#include "engine/core/TypeRegistry.h"
#include "game/assets/AssetManager.h"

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
    auto* manager = helper->GetComponent<UISelectManager>();
    if (manager && manager->_audioSource)
        if (BgmManager* music = BgmManager::share()) manager->_audioSource->clip = music->menuMusic;
}
