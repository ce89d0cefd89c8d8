/*
 * Steps through a set of sprites at a given rate, one call per frame. Play keeps its place in
 * index and the unspent time in timer, while Stop freezes both until Resume.
 */
#include "game/presentation/AnimaController.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace {
const auto registration = eng::Register<AnimaController>("AnimaController")
                              .Field("sr", &AnimaController::sr)
                              .Field("timer", &AnimaController::timer)
                              .Field("index", &AnimaController::index)
                              .Field("curSprites", &AnimaController::curSprites)
                              .Field("isStop", &AnimaController::isStop)
                              .Op("Stop", &AnimaController::Stop)
                              .Op("Resume", &AnimaController::Resume);
} // namespace

void AnimaController::Play(const std::vector<std::shared_ptr<eng::Sprite>>& sprites, float fps) {
    if (isStop) return;
    // Sets are compared by their sprites, so an equal set in another vector carries on instead of
    // restarting.
    if (&sprites != &curSprites && sprites != curSprites) {
        index = 0;
        curSprites = sprites;
    }
    timer += eng::Time::deltaTime();
    if (!sr) return;
    const int count = static_cast<int>(curSprites.size());
    if (count == 0) return;
    // Brings any index into range, negative ones too: with four frames, 4 becomes 0 and -1 becomes
    // 3.
    index = ((index % count) + count) % count;
    sr->sprite = curSprites[static_cast<size_t>(index)];
    // Advances at most one frame per call and keeps the remainder. At 10 fps a timer of 0.12 moves
    // on and leaves 0.02. After the last frame index equals count until the next call wraps it.
    if (fps > 0 && timer > 1.0f / fps) {
        ++index;
        timer -= 1.0f / fps;
    }
}

void AnimaController::Stop() {
    isStop = true;
}
void AnimaController::Resume() {
    isStop = false;
}
