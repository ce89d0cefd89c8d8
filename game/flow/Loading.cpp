/*
 * Runs the loading screen: one coroutine starts the load of the next scene and holds back its
 * activation, while another animates the label. Each frame moves the shown percentage towards the
 * load's progress, and only when it reaches 100 is the scene allowed to activate.
 */
#include "game/flow/Loading.h"

#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "game/common/GameSetting.h"

namespace {
const auto registration = eng::Register<Loading>("Loading")
                              .Field("processBar", &Loading::processBar)
                              .Field("loadingText", &Loading::loadingText)
                              .Field("progressText", &Loading::progressText)
                              .Field("text_tip", &Loading::text_tip);
} // namespace

std::vector<std::string> Loading::ReadTips() {
    std::vector<std::string> tips;
    auto text = eng::Resources::LoadText("xml/Tips");
    if (!text) return tips;
    pugi::xml_document doc;
    if (!doc.load_string(text->c_str())) return tips;
    // An entry without the attribute still adds an empty string, so it counts as a tip.
    for (const pugi::xpath_node& n : doc.select_nodes("/Infos/Info"))
        tips.emplace_back(n.node().attribute("tip").value());
    return tips;
}

void Loading::Start() {
    tipList = ReadTips();
    if (tipList.empty()) {
        // Without a tip the screen still has to move on; a stuck loading screen is worse.
        eng::Log::Error("Loading: the tips document \"xml/Tips\" is missing or has no tip");
        if (text_tip) text_tip->SetText("");
    } else if (text_tip) {
        // The upper bound must be exclusive, since the size itself is not a valid index.
        text_tip->SetText(tipList[eng::Random::Range(0, static_cast<int>(tipList.size()))]);
    }
    _nowprocess = 0;
    StartCoroutine(loadScene());
    if (loadingText) StartCoroutine(changeLoadText1());
}

eng::Routine Loading::loadScene() {
    // A number that names no scene gives a load that never ends: this screen stays.
    async = eng::SceneManager::LoadSceneAsync(GameSetting::NextSceneId);
    if (!async) co_return;
    // Holds the new scene back until Update has brought the bar to 100.
    async->allowSceneActivation = false;
    // A named awaitable capturing only `this`: the compiler mishandles owning temporaries
    // inside a co_await expression.
    eng::WaitUntil loaded([this] { return async && async->isDone; });
    co_await loaded;
}

// One cycle takes a second; the three dots stay for 0.5 of it, 0.4 here plus the 0.1 that opens
// the next round.
eng::Routine Loading::changeLoadText1() {
    while (true) {
        co_await eng::Wait(0.1f);
        if (loadingText) loadingText->SetText("Loading.");
        co_await eng::Wait(0.2f);
        if (loadingText) loadingText->SetText("Loading..");
        co_await eng::Wait(0.3f);
        if (loadingText) loadingText->SetText("Loading...");
        co_await eng::Wait(0.4f);
    }
}

void Loading::Update() {
    if (!async) return;
    // Progress 0.45 gives a target of 45, but from 0.9 on the target jumps to 100, so the bar can
    // fill before activation.
    toProcess = async->progress < 0.9f ? static_cast<unsigned>(async->progress * 100) : 100;
    // Rises by at most one per frame, so even an instant load takes 100 updates to fill the bar.
    if (_nowprocess < toProcess) _nowprocess += 1;
    if (processBar) processBar->SetFillAmount(_nowprocess / 100.0f);
    if (progressText) progressText->SetText(std::to_string(_nowprocess) + "%");
    if (_nowprocess == 100) async->allowSceneActivation = true;
}
