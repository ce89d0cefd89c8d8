#include "game/presentation/BgmManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {
const auto registration = eng::Register<BgmManager>("BgmManager")
                              .Field("bgmClips", &BgmManager::bgmClips)
                              .Field("menuMusic", &BgmManager::menuMusic)
                              .Field("winMusic", &BgmManager::winMusic)
                              .Field("loseMusic", &BgmManager::loseMusic);
}

void BgmManager::Awake() {
    _share = this;
    // The play scene removes surplus holders when a level starts.
    if (!eng::World::Get().Find("BGMManager")) eng::World::Get().DontDestroyOnLoad(&gameObject());
}
