#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The revive offer after the hero's death: asks the host for a rewarded video, counts
// down while it loads and shows the host's answer. In test mode it answers itself.
class ShowVedioWindow : public eng::Component {
public:
    static inline eng::Ref<ShowVedioWindow> share;

    // A revive is offered only where it can be watched: the host can show video ads,
    // or test mode answers for it. Elsewhere a death goes straight to the results.
    static bool CanOffer();

    bool isLoadVedioSeccess = false;
    bool isClick = false;
    eng::Ref<eng::Text> count_text;
    eng::Ref<eng::Text> title_text;
    int count = 5;
    // 0 ask, 1 decline, 2 revive, 3 load failed, 4 try again, 5 decline after a dismissal.
    std::vector<eng::Ref<eng::SceneObject>> btns;
    std::string title_defaul = "Watching video Ads can revive";
    std::string title_loading = "Loading video……";
    std::string title_loading_fail = "Sorry, Video Ads loading failed. Go to menu?";
    std::string title_seccess = "Video Ads completed.\n Revive now?";
    std::string title_fail = "Video Ads dismissed, You can't revive,Try again?";

    void Awake() override;
    void Start() override;

    void OnOkClick();
    void OnCount();
    void OnMoniJava();
    void OnNoClick();

    // Host messages.
    void LoadVedioSeccessFromJava(const std::string& key);
    void ReliveFromJava(const std::string& key);

    // The revive declined, just before the way back to the menu: the play manager ends
    // the level by the hero's death.
    static eng::Event<>& onDeclined();

private:
    void ShowButton(size_t index, bool show);
    void ShowCountText(bool show);
    void SetTitle(const std::string& text);
};
