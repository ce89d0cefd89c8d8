/*
 * Follows a ZorynAssets download by logging its events, and opens the main menu when loading
 * completes. OnEnable adds the handlers and remembers the loader in subscribed_; OnDestroy takes
 * them off that same loader.
 */
#include "game/assets/LoadTest.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/assets/ZorynAssets.h"
#include "game/common/GameSetting.h"

namespace {
const auto registration = eng::Register<LoadTest>("LoadTest");
}

void LoadTest::OnEnable() {
    ZorynAssets* loader = ZorynAssets::share();
    // Enabling again with the same loader would otherwise add every handler twice, and each event
    // would then be logged twice.
    if (!loader || subscribed_.get() == loader) return;
    loader->DownLoadStart.Add(this, &LoadTest::OnDownLoadStart);
    loader->DownLoading.Add(this, &LoadTest::OnDownLoading);
    loader->DownLoadComplete.Add(this, &LoadTest::OnDownLoadComplete);
    loader->DownLoadFailed.Add(this, &LoadTest::OnDownLoadFailed);
    subscribed_ = loader;
}

void LoadTest::OnDestroy() {
    // Uses the remembered loader, not share(), because the handlers must come off the object they
    // were added to.
    if (ZorynAssets* loader = subscribed_.get()) {
        loader->DownLoadStart.Remove(this, &LoadTest::OnDownLoadStart);
        loader->DownLoading.Remove(this, &LoadTest::OnDownLoading);
        loader->DownLoadComplete.Remove(this, &LoadTest::OnDownLoadComplete);
        loader->DownLoadFailed.Remove(this, &LoadTest::OnDownLoadFailed);
    }
    subscribed_ = nullptr;
}

void LoadTest::OnDownLoadStart() {
    eng::Log::Info("download assets start now!");
}

void LoadTest::OnDownLoading() {
    eng::Log::Info("downloading assets...");
}

void LoadTest::OnDownLoadComplete() {
    eng::Log::Info("download assets complete!");
    GameSetting::LoadSceneOnLoading(GameSetting::level_mainMenu);
}

void LoadTest::OnDownLoadFailed() {
    eng::Log::Warning("download assets failed!");
}
