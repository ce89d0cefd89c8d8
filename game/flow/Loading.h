#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The loading screen (scene 2): loads scene GameSetting::NextSceneId behind a bar that
// climbs at most one percent a frame, an animated "Loading" and a random tip.
class Loading : public eng::Component {
public:
    eng::Ref<eng::Image> processBar;
    eng::Ref<eng::Text> loadingText;
    eng::Ref<eng::Text> progressText;
    eng::Ref<eng::Text> text_tip;
    std::shared_ptr<eng::AsyncOperation> async;
    unsigned _nowprocess = 0;
    std::vector<std::string> tipList;
    unsigned toProcess = 0;

    void Start() override;
    void Update() override;

    // The "tip" of every "/Infos/Info" of the built-in "xml/Tips"; empty when the
    // document is missing or unreadable.
    static std::vector<std::string> ReadTips();

private:
    eng::Routine loadScene();
    eng::Routine changeLoadText1();
};
