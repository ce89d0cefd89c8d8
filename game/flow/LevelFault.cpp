#include "game/flow/LevelFault.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/RunFlags.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/flow/GameSetting.h"

void LevelFault::Raise(int level, const std::string& error) {
    ++count_;
    lastError_ = error;
    pending_ = "Level " + std::to_string(level) + " cannot be played: " + error;
    eng::Log::Error("level " + std::to_string(level) + " not started: " + error);
    eng::EventLog::Record("level_error", {{"level", level}, {"error", error}});
    GameSetting::isGame = false;
    if (!subscribed_) {
        subscribed_ = true;
        eng::SceneManager::sceneLoaded().Add(&count_, [](const eng::SceneInfo& scene) {
            if (scene.id == GameSetting::level_select && !pending_.empty()) ShowNotice();
        });
    }
    eng::SceneManager::LoadScene(GameSetting::level_select);
    if (eng::RunFlags::autoplay) {
        // The bot never counts a level it could not play as done: its run fails here.
        eng::EventLog::Record("autoplay", {{"do", "error"}, {"level", level}, {"error", error}});
        eng::RunFlags::exitStatus = 1;
        eng::RunFlags::quitRequested = true;
    }
}

void LevelFault::ShowNotice() {
    eng::SceneObject* canvas = eng::World::Get().Find("Canvas");
    if (!canvas) return;
    const std::string text = std::move(pending_);
    pending_.clear();
    eng::Image* band =
        eng::UiFactory::CreateImage(canvas, "LevelNotice", {0, -250}, {1100, 110}, nullptr, {0, 0, 0, 0.9f});
    band->raycastTarget = false;
    eng::Text* label = eng::UiFactory::CreateText(&band->gameObject(), "text", {0, 0}, {1060, 100}, text, 26);
    label->raycastTarget = false;
    label->alignment = eng::TextAnchor::MiddleCenter;
    eng::EventLog::Record("notice", {{"text", text}});
    // Gone after a while in real time, so that a paused or slow screen does not keep it.
    eng::Ref<eng::SceneObject> ref(&band->gameObject());
    auto life = eng::Tweens::NewSequence();
    life->AppendInterval(kNoticeSeconds);
    life->AppendCallback([ref] {
        if (ref) eng::World::Get().Destroy(ref.get());
    });
    life->SetUnscaled();
    life->SetLink(band->gameObject().Life(), &band->gameObject());
}

void LevelFault::Reset() {
    count_ = 0;
    lastError_.clear();
    pending_.clear();
}
