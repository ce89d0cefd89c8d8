/*
 * Steps through a list of sprites on a UI image and can destroy its own object or the parent at
 * the end. Each Update first advances through Play, then tests whether the index is on the last
 * frame. That test holds on every Update while the last frame shows, so loop counts Updates spent
 * there, not passes through the list.
 */
#include "game/presentation/UIZorynAnimation.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {
const auto registration = eng::Register<UIZorynAnimation>("UIZorynAnimation")
                              .Field("UIAniamtionImage", &UIZorynAnimation::UIAniamtionImage)
                              .Field("timer", &UIZorynAnimation::timer)
                              .Field("index", &UIZorynAnimation::index)
                              .Field("loop", &UIZorynAnimation::loop)
                              .Field("isUpdate", &UIZorynAnimation::isUpdate)
                              .Field("setNativeSize", &UIZorynAnimation::setNativeSize)
                              .Field("sprites", &UIZorynAnimation::sprites)
                              .Field("speed", &UIZorynAnimation::speed)
                              .Field("useDestroy", &UIZorynAnimation::useDestroy)
                              .Field("useDeatroyParent", &UIZorynAnimation::useDeatroyParent)
                              .Field("isStop", &UIZorynAnimation::isStop)
                              .Op("Stop", &UIZorynAnimation::Stop)
                              .Op("StartPlay", &UIZorynAnimation::StartPlay);
constexpr float kPausedStep = 0.02f;
} // namespace

void UIZorynAnimation::Play(const std::vector<std::shared_ptr<eng::Sprite>>& frames, float fps) {
    if (isStop) return;
    // Update passes the stored list itself, which needs no copy. Another list replaces it, while
    // timer and index carry on.
    if (&frames != &sprites) sprites = frames;
    timer += isUpdate ? kPausedStep : eng::Time::deltaTime();
    // At 10 fps a timer of 0.12 moves one frame and keeps 0.02. An fps of 0 or less holds the
    // frame.
    if (fps > 0 && timer > 1 / fps) {
        timer -= 1 / fps;
        index += 1; // at most one frame per step
    }
    // Also covers a shorter new list: index 5 with 3 sprites returns to 0 before it is used.
    if (index >= static_cast<int>(sprites.size())) index = 0;
    if (sprites.empty()) return;
    if (eng::Image* img = UIAniamtionImage.get()) {
        img->sprite = sprites[index];
        if (setNativeSize) img->SetNativeSize();
    }
}

void UIZorynAnimation::Update() {
    Play(sprites, speed);
    if (sprites.empty() || index != static_cast<int>(sprites.size()) - 1) return;
    if (useDestroy) {
        int before = loop;
        loop -= 1;
        // With loop at 3, the third Update on the last frame destroys the object.
        if (before == 1) eng::Destroy(&gameObject());
    }
    if (useDeatroyParent)
        if (eng::SceneObject* parent = gameObject().parent()) eng::Destroy(parent);
}
