/*
 * Runs the revive offer as a small state machine over a title, a countdown and a row of buttons.
 * OnOkClick starts a round and calls the host; OnCount then ticks by Invoke until the loading
 * report sets isLoadVedioSeccess or the count reaches 1. ReliveFromJava brings the final answer,
 * and isClick keeps a second round from starting until a dismissal clears it.
 */
#include "game/host/ShowVedioWindow.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/host/HostBridge.h"
#include "game/common/GameSetting.h"
#include "game/host/MessageToJava.h"

namespace {
const auto registration = eng::Register<ShowVedioWindow>("ShowVedioWindow")
                              .Field("count_text", &ShowVedioWindow::count_text)
                              .Field("title_text", &ShowVedioWindow::title_text)
                              .Field("count", &ShowVedioWindow::count)
                              .Field("btns", &ShowVedioWindow::btns)
                              .Field("title_defaul", &ShowVedioWindow::title_defaul)
                              .Field("title_loading", &ShowVedioWindow::title_loading)
                              .Field("title_loading_fail", &ShowVedioWindow::title_loading_fail)
                              .Field("title_seccess", &ShowVedioWindow::title_seccess)
                              .Field("title_fail", &ShowVedioWindow::title_fail)
                              .Op("OnOkClick", &ShowVedioWindow::OnOkClick)
                              .Op("OnCount", &ShowVedioWindow::OnCount)
                              .Op("OnMoniJava", &ShowVedioWindow::OnMoniJava)
                              .Op("OnNoClick", &ShowVedioWindow::OnNoClick)
                              .Op("LoadVedioSeccessFromJava", &ShowVedioWindow::LoadVedioSeccessFromJava)
                              .Op("ReliveFromJava", &ShowVedioWindow::ReliveFromJava);
} // namespace

bool ShowVedioWindow::CanOffer() {
    return GameSetting::isTest || eng::HostBridge::Can(eng::HostFeature::VideoAds);
}

void ShowVedioWindow::Awake() {
    share = this;
    // Only ask and decline are visible at first; the later buttons wait for an answer.
    for (size_t i = 0; i < btns.size(); ++i)
        ShowButton(i, i < 2);
    ShowCountText(false);
}

void ShowVedioWindow::Start() {
    SetTitle(title_defaul);
}

void ShowVedioWindow::OnOkClick() {
    if (isClick) return;
    // A dismissal can arrive before the loading report; the old countdown must not run on.
    CancelInvoke("OnCount");
    CancelInvoke("OnMoniJava");
    // OnCount subtracts before it shows, so the player sees 4 at once, then 3 and 2 a second
    // apart, and the failure comes at 1, three seconds after the click.
    count = 5;
    ShowCountText(true);
    for (size_t i : {0, 1, 4, 5})
        ShowButton(i, false);
    // Cleared before OnCount runs, since a flag left from the last round would end the new
    // countdown on its first tick.
    isLoadVedioSeccess = false;
    isClick = true;
    OnCount();
    SetTitle(title_loading);
    MessageToJava::VedioToJava();
}

void ShowVedioWindow::OnCount() {
    // The tick already scheduled when the video loads ends here and schedules no other, so the
    // failure title is not reached.
    if (isLoadVedioSeccess) return;
    count -= 1;
    if (count > 1) {
        Invoke("OnCount", 1);
        // Test mode plays the host: at 2 it reports the video loaded, which stops the next tick,
        // and three seconds later OnMoniJava reports it watched.
        if (count == 2 && GameSetting::isTest) {
            LoadVedioSeccessFromJava("true");
            Invoke("OnMoniJava", 3);
        }
    }
    if (count == 1) {
        SetTitle(title_loading_fail);
        ShowButton(3, true);
        ShowCountText(false);
    }
    if (count_text) count_text->SetText(std::to_string(count));
}

void ShowVedioWindow::OnMoniJava() {
    ReliveFromJava("true");
}

void ShowVedioWindow::OnNoClick() {
    onDeclined().Raise();
    eng::SceneManager::LoadScene(GameSetting::level_mainMenu);
}

eng::Event<>& ShowVedioWindow::onDeclined() {
    static eng::Event<> event;
    return event;
}

void ShowVedioWindow::LoadVedioSeccessFromJava(const std::string& key) {
    if (key == "true") {
        eng::Log::Info("loadVedioSeccess");
        isLoadVedioSeccess = true;
    } else {
        eng::Log::Info("loadVedioFail");
        // A failed load does not end the countdown; it runs on to 1, where the failure title and
        // button appear.
        isLoadVedioSeccess = false;
    }
}

// Only "true" and "false" are acted on here; another string leaves the window as it is.
void ShowVedioWindow::ReliveFromJava(const std::string& key) {
    if (key == "true") {
        ShowButton(2, true);
        SetTitle(title_seccess);
        ShowCountText(false);
    } else if (key == "false") {
        ShowButton(4, true);
        ShowButton(5, true);
        ShowCountText(false);
        SetTitle(title_fail);
        // A dismissal lets OnOkClick through again, so the try-again button can start a new round.
        isClick = false;
    }
}

void ShowVedioWindow::ShowButton(size_t index, bool show) {
    // An index past the list or an empty slot is skipped, so the fixed indexes used above also
    // work with a shorter list.
    if (index < btns.size() && btns[index]) btns[index]->SetActive(show);
}

void ShowVedioWindow::ShowCountText(bool show) {
    if (count_text) count_text->gameObject().SetActive(show);
}

void ShowVedioWindow::SetTitle(const std::string& text) {
    if (title_text) title_text->SetText(text);
}
