#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/web/WebRequest.h"

class AssetsManager;

// The screen shown while the bundles are checked, downloaded and loaded: it reads the
// manager's progress every frame, rotates a tip, opens the lost-connection dialog and
// opens the start menu once everything is loaded.
class UIDownLoadMenu : public eng::Component {
public:
    eng::Ref<eng::Text> packCountText;
    eng::Ref<eng::Text> progressText;
    eng::Ref<eng::Text> text_tip;
    eng::Ref<eng::Image> progressBar;
    std::vector<std::string> tipList;
    eng::Ref<eng::SceneObject> dialogGameObj;
    // The dialog's title and message, written by what stopped the download.
    eng::Ref<eng::Text> dialogTitle;
    eng::Ref<eng::Text> dialogMessage;
    // The dialog's picture: the scene's own (no signal) unless the fault is the disk's or
    // the bundle's.
    eng::Ref<eng::Image> dialogIcon;
    std::shared_ptr<eng::Sprite> diskIcon;
    std::shared_ptr<eng::Sprite> damagedIcon;
    // Big pictures of the screen that follows, made on the picture store's thread while
    // this one waits, with their sizes in this canvas's units ("0 0": the whole screen).
    std::vector<std::shared_ptr<eng::Sprite>> aheadPictures;
    std::vector<eng::Vector2> aheadSizes;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ReLine();
    void QuitApp();
    void ShowDialog();
    // Timed calls.
    void RandTipShow();
    void CheckNetState();
    void WaitToReline();

    // "37%" for 0.375: the fraction is dropped.
    static std::string Percent(float progress);
    // The dialog's title and message for the manager's state; offline wins over the rest.
    struct DialogText {
        std::string reason; // for the events file: offline, download, disk, damaged
        std::string title;
        std::string message;
    };
    static DialogText TextFor(const AssetsManager* manager, bool reachable);

private:
    void ReadTips();
    void MakeAhead();
    void OnAllLoaded();
    void OnLoadStart() {}
    void OnLoadWWWChanged(const std::shared_ptr<eng::WebRequest>&) {}
    void SetText(eng::Ref<eng::Text>& target, const std::string& value);
    void SetFill(float amount);

    eng::Ref<AssetsManager> subscribed_;
    std::shared_ptr<eng::Sprite> networkIcon_;
    bool networkIconKept_ = false;
    bool retryPending_ = false;
};
