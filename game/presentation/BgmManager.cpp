#include "game/presentation/BgmManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/assets/BundledAsset.h"

namespace {
const auto registration = eng::Register<BgmManager>("BgmManager")
                              .Field("bgmClips", &BgmManager::bgmClips)
                              .Field("menuMusic", &BgmManager::menuMusic)
                              .Field("winMusic", &BgmManager::winMusic)
                              .Field("loseMusic", &BgmManager::loseMusic);
}

void BgmManager::Awake() {
    // Downloaded music wins over the built-in copies named in the template.
    auto bundled = [](std::shared_ptr<eng::AudioClip>& clip, const char* name) {
        if (auto c = BundledAsset::Find(name).As<eng::AudioClip>()) clip = c;
        // A downloaded clip has no folder to tell its group by.
        if (clip && clip->group().empty()) clip->SetGroup("music");
    };
    const char* fights[] = {"fight1", "fight2"};
    for (size_t i = 0; i < bgmClips.size() && i < 2; ++i)
        bundled(bgmClips[i], fights[i]);
    bundled(menuMusic, "menu");
    bundled(winMusic, "win");
    bundled(loseMusic, "lose");
    // The play scene removes surplus holders when a level starts.
    if (!eng::World::Get().Find("BGMManager")) eng::World::Get().DontDestroyOnLoad(&gameObject());
}
