/*
 * Steps a list of sprites on a world renderer and then handles the last frame: the countdown to
 * destruction, the parent's removal and the bindings. FixedUpdate runs Play before it tests the
 * index, so the end handling starts in the same step that brings up the last frame. Stopping
 * freezes the index but does not skip that test.
 */
#include "game/presentation/ZorynAnimation.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/presentation/SpriteFrameStep.h"

namespace {
const auto registration = eng::Register<ZorynAnimation>("ZorynAnimation")
                              .Field("sr", &ZorynAnimation::sr)
                              .Field("timer", &ZorynAnimation::timer)
                              .Field("index", &ZorynAnimation::index)
                              .Field("loop", &ZorynAnimation::loop)
                              .Field("sprites", &ZorynAnimation::sprites)
                              .Field("speed", &ZorynAnimation::speed)
                              .Field("useDestroy", &ZorynAnimation::useDestroy)
                              .Field("useDeatroyParent", &ZorynAnimation::useDeatroyParent)
                              .Field("isStop", &ZorynAnimation::isStop)
                              .Field("OnComepele", &ZorynAnimation::OnComepele)
                              .Op("Stop", &ZorynAnimation::Stop)
                              .Op("OnStart", &ZorynAnimation::OnStart)
                              .Op("DestroyThis", &ZorynAnimation::DestroyThis);
} // namespace

void ZorynAnimation::Play(const std::vector<std::shared_ptr<eng::Sprite>>& frames, float framesPerSecond) {
    if (isStop) return;
    // A new list keeps the timer and index, so it carries on from the frame the old one had
    // reached.
    if (&frames != &sprites) sprites = frames;
    const int count = static_cast<int>(sprites.size());
    // Adds one fixed step per call, so calling Play more than once in a physics step speeds the
    // animation up.
    SpriteFrameStep::Advance(timer, index, count, framesPerSecond, eng::Time::fixedDeltaTime());
    // With no sprites both index and count are 0, so nothing is read.
    if (sr && index < count) sr->sprite = sprites[static_cast<size_t>(index)];
}

void ZorynAnimation::Stop() {
    isStop = true;
}
void ZorynAnimation::OnStart() {
    isStop = false;
}
void ZorynAnimation::DestroyThis() {
    eng::Destroy(&gameObject());
}

void ZorynAnimation::FixedUpdate() {
    Play(sprites, speed);
    const int count = static_cast<int>(sprites.size());
    // A single sprite is its own last frame, so the end handling begins at the first step.
    if (count == 0 || index != count - 1) return;
    if (useDestroy) {
        // Every step on the last frame counts; the one that finds 1 left takes the object.
        if (loop-- == 1) eng::Destroy(&gameObject());
    }
    if (useDeatroyParent) eng::Destroy(gameObject().parent());
    // If the object is kept, a last frame of 0.1 s with fixed steps of 0.02 s invokes each binding
    // about five times.
    for (const eng::Binding& b : OnComepele)
        b.Invoke();
}
