/*
 * Ties the pause panel's switches and quit button to the shared flags in GameSetting. Awake
 * publishes the panel in share; Start first copies the flags into the switches and then
 * subscribes. After that GameSetting holds the state, and each handler changes a flag there and
 * redraws its switch from it.
 */
#include "game/flow/UIPauseManager.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/common/GameSetting.h"
#include "game/flow/GameManager2D.h"
#include "game/flow/StartScene.h"

namespace {
const auto registration = eng::Register<UIPauseManager>("UIPauseManager")
                              .Field("toggle_sound", &UIPauseManager::toggle_sound)
                              .Field("toggle_music", &UIPauseManager::toggle_music)
                              .Field("bgmSource", &UIPauseManager::bgmSource)
                              .Field("btn_quit", &UIPauseManager::btn_quit)
                              .Op("OnQuitClick", &UIPauseManager::OnQuitClick);
} // namespace

void UIPauseManager::Awake() {
    share = this;
}

void UIPauseManager::Start() {
    if (toggle_music) {
        // Set without notifying, so that showing the stored flag does not count as a click and
        // flip it.
        toggle_music->SetIsOnWithoutNotify(GameSetting::isMusic);
        toggle_music->onValueChanged.Add(this, &UIPauseManager::OnMusicChanged);
    }
    if (toggle_sound) {
        toggle_sound->SetIsOnWithoutNotify(GameSetting::isSound);
        toggle_sound->onValueChanged.Add(this, &UIPauseManager::OnSoundChanged);
    }
    if (btn_quit) btn_quit->onClick.Add(this, &UIPauseManager::OnQuitClick);
}

void UIPauseManager::OnQuitClick() {
    if (GameManager2D* manager = GameManager2D::share()) manager->SaveMyMoneyToXml();
    // The time scale is global and would outlast a paused fight, so it returns to 1.
    eng::Time::setTimeScale(1);
    StartScene::QuitGame(false);
}

void UIPauseManager::OnMusicChanged(bool /*isOn*/) {
    // The event's value is ignored and the flag is flipped, so each call counts as one click: true
    // becomes false, the switch shows off and the source is muted.
    GameSetting::isMusic = !GameSetting::isMusic;
    if (toggle_music) toggle_music->SetIsOnWithoutNotify(GameSetting::isMusic);
    if (bgmSource) bgmSource->mute = !GameSetting::isMusic;
}

void UIPauseManager::OnSoundChanged(bool /*isOn*/) {
    GameSetting::isSound = !GameSetting::isSound;
    if (toggle_sound) toggle_sound->SetIsOnWithoutNotify(GameSetting::isSound);
}
