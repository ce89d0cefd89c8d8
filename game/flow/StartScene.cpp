/*
 * Runs the start menu: it sets up the music, answers the menu buttons and decides how the program
 * quits. Awake finds or creates the shared objects and prepares the music source, and Start then
 * plays or silences it by GameSetting::isMusic. The back key closes the settings panel or the quit
 * dialog if one is open, and otherwise opens the dialog. QuitGame either leaves the exit to the
 * host or saves the hero data and raises the quit flag.
 */
#include "game/flow/StartScene.h"

#include "engine/core/EventLog.h"
#include "engine/core/RunFlags.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "game/assets/AssetManager.h"
#include "game/common/GameSetting.h"
#include "game/data/HeroInfoManager2D.h"
#include "game/flow/SettingsPanel.h"
#include "game/host/MessageToJava.h"

namespace {
const auto registration = eng::Register<StartScene>("StartScene")
                              .Field("musicButton", &StartScene::musicButton)
                              .Field("musicClose", &StartScene::musicClose)
                              .Field("musicOpen", &StartScene::musicOpen)
                              .Field("isTest", &StartScene::isTest)
                              .Field("assetManagerTemplate", &StartScene::assetManagerTemplate)
                              .Field("quitDialog", &StartScene::quitDialog)
                              .Field("settingsPanel", &StartScene::settingsPanel)
                              .Op("OnStartClick", &StartScene::OnStartClick)
                              .Op("OnMusicClick", &StartScene::OnMusicClick)
                              .Op("OnExitClick", &StartScene::OnExitClick)
                              .Op("OnMoreClick", &StartScene::OnMoreClick)
                              .Op("ExitFromJava", &StartScene::ExitFromJava)
                              .Op("OnQuitAskClick", &StartScene::OnQuitAskClick)
                              .Op("OnQuitCancelClick", &StartScene::OnQuitCancelClick);
} // namespace

void StartScene::Awake() {
    // The flag is static, so it outlives this scene: a second visit to the menu takes the existing
    // music manager from share() instead of creating another. The template is instantiated before
    // the Spawn call, which goes through AssetManager.
    if (!isCloneAssetManager) {
        if (assetManagerTemplate) eng::World::Get().Instantiate(*assetManagerTemplate);
        if (eng::SceneObject* holder = AssetManager::Spawn("BgmManager"))
            bgmManager = holder->GetComponent<BgmManager>();
        isCloneAssetManager = true;
    } else {
        bgmManager = BgmManager::share();
    }
    GameSetting::ClearTestMode();
    // The time scale is global; a value left by the previous scene would otherwise carry over into
    // the menu.
    eng::Time::setTimeScale(1);

    if (eng::SceneObject* t = eng::World::Get().Find("title")) title = t->GetComponent<eng::Image>();
    bgMusic = GetComponent<eng::AudioSource>();
    if (bgMusic) {
        // The clip has to be in place before Start, which may play it. The Stop below leaves that
        // decision to Start.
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
    // The on and off sprites may differ in size, so the image is fitted again after the swap.
    if (musicButton) musicButton->SetNativeSize();
}

void StartScene::OnExitClick() {
    QuitGame(isTest);
}

void StartScene::QuitGame(bool isTest) {
    // The parameter hides the member of the same name, and GameSetting::isTest below is a separate
    // flag. With isTest false and no host, ExitToJava is still called and control goes on to the
    // save. With a host, it returns early only when GameSetting::isTest is false too.
    if (!isTest) {
        MessageToJava::ExitToJava();
        // A host that was told ends the app in its own way.
        if (eng::HostBridge::HasHost() && !GameSetting::isTest) return;
    }
    // Saves are written through as they change; the hero's record and coins are kept
    // in memory during a fight.
    if (HeroInfoManager2D* records = HeroInfoManager2D::share()) records->SaveHeroInfoToXml();
    eng::EventLog::Record("quit_request");
    // Set last, after the save and the log entry; this only requests the exit and does not end the
    // program on the spot.
    eng::RunFlags::quitRequested = true;
}

void StartScene::Update() {
    if (!eng::Input::GetBackKeyDown()) return;
    // One press does one step. With both the panel and the dialog open, the first press closes the
    // panel and the next one the dialog.
    if (settingsPanel && settingsPanel->gameObject().activeInHierarchy()) {
        eng::EventLog::Record("back_key",
                              {{"does", "settings"}, {"button", settingsPanel->gameObject().name}});
        settingsPanel->Close();
    } else if (quitDialog && quitDialog->activeSelf())
        OnQuitCancelClick();
    else
        OnQuitAskClick();
}

void StartScene::OnQuitAskClick() {
    // Without a dialog assigned, the back key has nothing to open and the menu stays as it is.
    if (!quitDialog) return;
    quitDialog->SetActive(true);
    eng::EventLog::Record("quit_dialog", {{"open", true}});
}

void StartScene::OnQuitCancelClick() {
    // The activeSelf check keeps a repeated cancel from logging a close that did not happen.
    if (!quitDialog || !quitDialog->activeSelf()) return;
    quitDialog->SetActive(false);
    eng::EventLog::Record("quit_dialog", {{"open", false}});
}

void StartScene::OnMoreClick() {
    MessageToJava::MoreGameToJava();
}

void StartScene::ExitFromJava(const std::string& /*key*/) {
    // Raises the flag directly instead of going through QuitGame, so ExitToJava is not sent back
    // to the host.
    eng::RunFlags::quitRequested = true;
}

void StartScene::ShowMusicButton(bool on) {
    if (musicButton) musicButton->sprite = on ? musicOpen : musicClose;
}
