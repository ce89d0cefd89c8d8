/*
 * Drives the download screen from AssetsManager's state: Start hooks the manager's events,
 * prepares pictures and tips and sets two timers, and Update copies the manager's progress into
 * the bar and texts. CheckNetState, on its timer, or the manager's OutLineNet event opens the
 * dialog, whose words come from TextFor. ReLine closes it and, through WaitToReline, runs the
 * manager's Init again, while retryPending_ keeps a stopped download from reopening the dialog in
 * between. OnDestroy unhooks from the manager held in subscribed_.
 */
#include "game/assets/UIDownLoadMenu.h"

#include <pugixml.hpp>

#include <cmath>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunFlags.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Display.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/web/Network.h"
#include "game/assets/AssetsManager.h"
#include "game/assets/BuiltInDocs.h"
#include "game/common/GameSetting.h"

namespace {
const auto registration = eng::Register<UIDownLoadMenu>("UIDownLoadMenu")
                              .Field("packCountText", &UIDownLoadMenu::packCountText)
                              .Field("progressText", &UIDownLoadMenu::progressText)
                              .Field("text_tip", &UIDownLoadMenu::text_tip)
                              .Field("progressBar", &UIDownLoadMenu::progressBar)
                              .Field("dialogGameObj", &UIDownLoadMenu::dialogGameObj)
                              .Field("dialogTitle", &UIDownLoadMenu::dialogTitle)
                              .Field("dialogMessage", &UIDownLoadMenu::dialogMessage)
                              .Field("dialogIcon", &UIDownLoadMenu::dialogIcon)
                              .Field("diskIcon", &UIDownLoadMenu::diskIcon)
                              .Field("damagedIcon", &UIDownLoadMenu::damagedIcon)
                              .Field("aheadPictures", &UIDownLoadMenu::aheadPictures)
                              .Field("aheadSizes", &UIDownLoadMenu::aheadSizes)
                              .Op("ReLine", &UIDownLoadMenu::ReLine)
                              .Op("QuitApp", &UIDownLoadMenu::QuitApp)
                              .Op("ShowDialog", &UIDownLoadMenu::ShowDialog)
                              .Op("RandTipShow", &UIDownLoadMenu::RandTipShow)
                              .Op("CheckNetState", &UIDownLoadMenu::CheckNetState)
                              .Op("WaitToReline", &UIDownLoadMenu::WaitToReline);

constexpr const char* kTips = "Tips";
} // namespace

std::string UIDownLoadMenu::Percent(float progress) {
    // The cast cuts toward zero, so 0.999 shows 99% and 100% appears only at full progress.
    return std::to_string(static_cast<int>(progress * 100)) + "%";
}

void UIDownLoadMenu::Start() {
    if (AssetsManager* manager = AssetsManager::share()) {
        manager->OnDownLoadComplete.Add(this, &UIDownLoadMenu::OnAllLoaded);
        manager->OutLineNet.Add(this, &UIDownLoadMenu::ShowDialog);
        manager->loadStart.Add(this, &UIDownLoadMenu::OnLoadStart);
        manager->OnChangeLoadWWW.Add(this, &UIDownLoadMenu::OnLoadWWWChanged);
        // Kept so that OnDestroy can unhook from this very manager, even if share() gives another
        // one by then.
        subscribed_ = manager;
    }
    MakeAhead(); // at once: the store's thread works while this screen draws and downloads
    // Must come before RandTipShow, which picks from tipList and does nothing while it is empty.
    ReadTips();
    RandTipShow();
    InvokeRepeating("RandTipShow", 1, 3);
    SetText(packCountText, "");
    SetText(progressText, "");
    InvokeRepeating("CheckNetState", 1, 1);
}

void UIDownLoadMenu::ReadTips() {
    std::string error;
    auto doc = BuiltInDocs::GetXmlDoc(kTips, error);
    if (!doc) {
        eng::Log::Error(error);
        return;
    }
    // An Info without a tip attribute adds an empty string, because pugixml's as_string defaults
    // to one.
    for (const pugi::xpath_node& selected : doc->select_nodes("/Infos/Info"))
        tipList.push_back(selected.node().attribute("tip").as_string());
}

void UIDownLoadMenu::MakeAhead() {
    // Without rendering or a display width there is no pixel size to prepare the pictures for.
    if (eng::RunFlags::noRender || eng::Display::width() <= 0) return;
    const eng::RectTransform* canvas = gameObject().GetComponent<eng::RectTransform>();
    // aheadSizes are in canvas units, so they are scaled to pixels: 200 by 100 at scale 1.5 asks
    // for 300 by 150. Without a canvas the units count as pixels.
    const float scale = canvas ? canvas->ScreenScale() : 1.0f;
    for (size_t i = 0; i < aheadPictures.size(); ++i) {
        if (!aheadPictures[i]) continue;
        // The two lists are matched by index. A picture past the end of aheadSizes gets a zero
        // size, which selects the whole screen below.
        const eng::Vector2 size = i < aheadSizes.size() ? aheadSizes[i] : eng::Vector2{};
        const bool screen = size.x <= 0 || size.y <= 0;
        aheadPictures[i]->MakeAhead(
            screen ? eng::Display::width() : static_cast<int>(std::lround(size.x * scale)),
            screen ? eng::Display::height() : static_cast<int>(std::lround(size.y * scale)));
    }
}

void UIDownLoadMenu::RandTipShow() {
    if (tipList.empty()) return;
    // Relies on Range leaving out its upper bound, since tipList.size() is one past the last
    // index.
    SetText(text_tip, tipList[eng::Random::Range(0, static_cast<int>(tipList.size()))]);
}

// Opens the dialog only in the DownLoad state. Being offline opens it even while a retry is
// pending; a stopped download waits until WaitToReline has cleared retryPending_. Repeated ticks
// do no harm, because ShowDialog returns when the dialog is already up.
void UIDownLoadMenu::CheckNetState() {
    const AssetsManager* manager = AssetsManager::share();
    if (!manager || manager->curState != AssetsManager::State::DownLoad) return;
    // A download that failed online (server error, cut-off, not a bundle) waits for a retry too.
    if (!eng::Network::IsReachable() || (manager->downloadStopped() && !retryPending_)) ShowDialog();
}

// Decides in order: no network or no manager gives the offline text, then the manager's stop
// reason picks the rest. A missing manager is tested here because the switch reads through the
// pointer.
UIDownLoadMenu::DialogText UIDownLoadMenu::TextFor(const AssetsManager* manager, bool reachable) {
    const std::string fetchAgain =
        "The street's content could not be fetched.\nCheck your network and try again.";
    if (!reachable || !manager) return {"offline", "Connection lost", fetchAgain};
    switch (manager->stopReason()) {
    case AssetsManager::StopReason::Disk: {
        using Kind = eng::StorageError::Kind;
        // The manager's own message comes first and a hint fitted to the fault follows on the next
        // line; kinds without a hint of their own get "Check the disk".
        const Kind kind = manager->diskFault();
        const char* hint = kind == Kind::DiskFull   ? "Free some space, then retry."
                           : kind == Kind::ReadOnly ? "Make it writable or pick another folder, then retry."
                           : kind == Kind::NotAFolder
                               ? "Move that file away or pick another folder, then retry."
                               : "Check the disk, then retry.";
        return {"disk", "Cannot save", manager->stopMessage() + "\n" + hint};
    }
    case AssetsManager::StopReason::Damaged:
        return {"damaged", "Download failed", "The street's content arrived damaged.\nTry again in a while."};
    case AssetsManager::StopReason::Download:
    // None shares the general text, so a dialog opened online with no recorded stop reason still
    // has words to show.
    case AssetsManager::StopReason::None:
        break;
    }
    return {"download", "Download failed", fetchAgain};
}

void UIDownLoadMenu::ShowDialog() {
    eng::SceneObject* dialog = dialogGameObj.get();
    // An open dialog is left as it is, so its text stays put and one event is recorded per
    // opening, however often the timer calls.
    if (!dialog || dialog->activeSelf()) return;
    const DialogText text = TextFor(AssetsManager::share(), eng::Network::IsReachable());
    SetText(dialogTitle, text.title);
    SetText(dialogMessage, text.message);
    if (eng::Image* icon = dialogIcon.get()) {
        // The scene's sprite is saved only on the first opening, before it is overwritten. Saving
        // it again later could keep the disk or damaged picture as the network one. A separate
        // flag is used because the saved sprite may itself be null.
        if (!networkIconKept_) networkIcon_ = icon->sprite;
        networkIconKept_ = true;
        // A disk or damaged picture that was not assigned falls back to the scene's own.
        icon->sprite = text.reason == "disk" && diskIcon         ? diskIcon
                       : text.reason == "damaged" && damagedIcon ? damagedIcon
                                                                 : networkIcon_;
    }
    dialog->SetActive(true);
    eng::EventLog::Record("download", {{"bundle", ""}, {"state", "dialog"}, {"reason", text.reason}});
}

void UIDownLoadMenu::ReLine() {
    if (eng::SceneObject* dialog = dialogGameObj.get()) dialog->SetActive(false);
    // Covers the wait until WaitToReline, when the manager may still report the stopped download
    // and CheckNetState would reopen the dialog just closed.
    retryPending_ = true;
    Invoke("WaitToReline", 1);
}

void UIDownLoadMenu::WaitToReline() {
    // Cleared before Init runs, so a retry that stops again can bring the dialog back.
    retryPending_ = false;
    if (AssetsManager* manager = AssetsManager::share()) {
        eng::EventLog::Record("download", {{"bundle", ""}, {"state", "retry"}});
        StartCoroutine(manager->Init());
    }
}

void UIDownLoadMenu::QuitApp() {
    // Only sets the flag; the screen keeps running until whoever reads it acts.
    eng::RunFlags::quitRequested = true;
}

void UIDownLoadMenu::OnAllLoaded() {
    GameSetting::LoadSceneOnLoading(GameSetting::level_mainMenu);
}

void UIDownLoadMenu::SetText(eng::Ref<eng::Text>& target, const std::string& value) {
    // Widgets are optional: an unassigned or destroyed one is skipped.
    if (eng::Text* t = target.get()) t->text = value;
}

void UIDownLoadMenu::SetFill(float amount) {
    if (eng::Image* bar = progressBar.get()) bar->fillAmount = amount;
}

void UIDownLoadMenu::Update() {
    const AssetsManager* manager = AssetsManager::share();
    if (!manager) return;
    switch (manager->curState) {
    case AssetsManager::State::Start:
        break;
    case AssetsManager::State::DownLoad:
        // Between requests, or once one is done, the last values stay on screen instead of
        // dropping back.
        if (const auto& request = manager->GetDownLoadWWW(); request && !request->isDone()) {
            SetFill(request->progress());
            SetText(packCountText, "packets:" + std::to_string(manager->CompletePackCount()) + "/" +
                                       std::to_string(manager->needDownLoadAssetbundleList.size()));
            SetText(progressText, Percent(request->progress()));
        }
        break;
    case AssetsManager::State::DownLoadComplete: {
        // Everything has arrived, so the list size serves as both numbers: four entries show
        // "pack4/4".
        const std::string n = std::to_string(manager->assetInfoList.size());
        SetFill(1);
        SetText(packCountText, "pack" + n + "/" + n);
        SetText(progressText, "complete!");
        break;
    }
    case AssetsManager::State::Load:
        // The bar is required in this state, so without one the texts are not updated either.
        if (const auto& request = manager->GetLoadWWW(); request && !request->isDone() && progressBar) {
            SetFill(request->progress());
            SetText(packCountText,
                    "Extracting\u2026\u2026    pack:" + std::to_string(manager->CompleteLoadPackCount()) +
                        "/" + std::to_string(manager->assetInfoList.size()));
            SetText(progressText, Percent(request->progress()));
        }
        break;
    case AssetsManager::State::LoadComplete:
        SetText(progressText, "Load complete!");
        break;
    }
}

void UIDownLoadMenu::OnDestroy() {
    // The manager may be gone before this screen, in which case there is nothing to unhook.
    if (AssetsManager* manager = subscribed_.get()) {
        manager->OnDownLoadComplete.Remove(this, &UIDownLoadMenu::OnAllLoaded);
        manager->OutLineNet.Remove(this, &UIDownLoadMenu::ShowDialog);
        manager->loadStart.Remove(this, &UIDownLoadMenu::OnLoadStart);
        manager->OnChangeLoadWWW.Remove(this, &UIDownLoadMenu::OnLoadWWWChanged);
    }
    subscribed_ = nullptr;
}
