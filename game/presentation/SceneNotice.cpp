/*
 * Shows a dark band with centred text on the current canvas, either at once or after a scene load.
 * A deferred text waits in static fields, which one sceneLoaded handler, added on first use, reads
 * at each load. A later request replaces a text still waiting, and a reset empties the fields but
 * leaves the handler in place.
 */
#include "game/presentation/SceneNotice.h"

#include "engine/core/EventLog.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

void SceneNotice::Show(const std::string& text) {
    eng::SceneObject* canvas = eng::World::Get().Find("Canvas");
    if (!canvas) return;
    eng::Image* band =
        eng::UiFactory::CreateImage(canvas, "SceneNotice", {0, -308}, {1100, 84}, nullptr, {0, 0, 0, 0.9f});
    band->raycastTarget = false;
    eng::Text* label = eng::UiFactory::CreateText(&band->gameObject(), "text", {0, 0}, {1060, 76}, text, 26);
    label->raycastTarget = false;
    label->alignment = eng::TextAnchor::MiddleCenter;
    eng::EventLog::Record("notice", {{"text", text}});
    // Gone after a while in real time, so that a paused or slow screen does not keep it.
    eng::Ref<eng::SceneObject> ref(&band->gameObject());
    auto life = eng::Tweens::NewSequence();
    life->AppendInterval(kSeconds);
    life->AppendCallback([ref] {
        if (ref) eng::World::Get().Destroy(ref.get());
    });
    life->SetUnscaled();
    life->SetLink(band->gameObject().Life(), &band->gameObject());
}

void SceneNotice::ShowOnNextScene(std::string text, int sceneId) {
    pending_ = std::move(text);
    pendingScene_ = sceneId;
    if (subscribed_) return;
    subscribed_ = true;
    eng::SceneManager::sceneLoaded().Add(&pending_, [](const eng::SceneInfo& scene) {
        // With pendingScene_ at 3, a load of scene 2 leaves the text waiting.
        if (pending_.empty() || (pendingScene_ >= 0 && scene.id != pendingScene_)) return;
        const std::string text = std::move(pending_);
        // Emptied before Show runs, so the text is tried once and is dropped if the new scene has
        // no canvas.
        pending_.clear();
        Show(text);
    });
}

void SceneNotice::Reset() {
    pending_.clear();
    pendingScene_ = -1;
}
