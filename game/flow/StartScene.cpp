#include "game/flow/StartScene.h"

#include "engine/core/RunFlags.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/flow/GameSetting.h"
#include "game/host/MessageToJava.h"
#include "game/level/AssetManager.h"

namespace {
const auto registration = eng::Register<StartScene>("StartScene")
                              .Field("musicButton", &StartScene::musicButton)
                              .Field("musicClose", &StartScene::musicClose)
                              .Field("musicOpen", &StartScene::musicOpen)
                              .Field("isTest", &StartScene::isTest)
                              .Field("assetManagerTemplate", &StartScene::assetManagerTemplate)
                              .Op("OnStartClick", &StartScene::OnStartClick)
                              .Op("OnMusicClick", &StartScene::OnMusicClick)
                              .Op("OnExitClick", &StartScene::OnExitClick)
                              .Op("OnMoreClick", &StartScene::OnMoreClick)
                              .Op("ExitFromJava", &StartScene::ExitFromJava);
} // namespace

void StartScene::Awake() {
    if (!isCloneAssetManager) {
        if (assetManagerTemplate) eng::World::Get().Instantiate(*assetManagerTemplate);
        if (eng::SceneObject* holder = AssetManager::Spawn("BgmManager"))
            bgmManager = holder->GetComponent<BgmManager>();
        isCloneAssetManager = true;
    } else {
        bgmManager = BgmManager::share();
    }
    GameSetting::ClearTestMode();
    eng::Time::setTimeScale(1);

    if (eng::SceneObject* t = eng::World::Get().Find("title")) title = t->GetComponent<eng::Image>();
    bgMusic = GetComponent<eng::AudioSource>();
    if (bgMusic) {
        if (BgmManager* music = BgmManager::share()) bgMusic->clip = music->menuMusic;
        bgMusic->Stop();
    }
}

void StartScene::Start() {
    if (title) title->SetEnabled(true);
    if (GameSetting::isMusic) {
        if (bgMusic) bgMusic->Play();
    } else if (bgMusic) {
        bgMusic->Stop();
    }
    ShowMusicButton(GameSetting::isMusic);
    MessageToJava::StartToJava();
}

void StartScene::OnStartClick() {
    eng::SceneManager::LoadScene(GameSetting::level_select);
}

void StartScene::OnMusicClick() {
    GameSetting::isMusic = !GameSetting::isMusic;
    if (bgMusic) {
        if (GameSetting::isMusic)
            bgMusic->Play();
        else
            bgMusic->Stop();
    }
    ShowMusicButton(GameSetting::isMusic);
    if (musicButton) musicButton->SetNativeSize();
}

void StartScene::OnExitClick() {
    if (isTest)
        eng::RunFlags::quitRequested = true;
    else
        MessageToJava::ExitToJava();
}

void StartScene::OnMoreClick() {
    MessageToJava::MoreGameToJava();
}

void StartScene::ExitFromJava(const std::string& /*key*/) {
    eng::RunFlags::quitRequested = true;
}

void StartScene::ShowMusicButton(bool on) {
    if (musicButton) musicButton->sprite = on ? musicOpen : musicClose;
}
