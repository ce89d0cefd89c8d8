/*
 * Turns elapsed time into frame changes on a timer and an index that the caller owns.
 */
#include "game/presentation/SpriteFrameStep.h"

#include "engine/core/Time.h"

namespace {
constexpr float kUnscaledStep = 0.02f;
}

bool SpriteFrameStep::Advance(float& timer, int& index, int frameCount, float speed, float dt) {
    timer += dt;
    bool moved = false;
    if (speed > 0 && timer > 1.0f / speed) { // equal is not enough
        // At speed 10 a timer of 0.25 drops to 0.15, enough to move again on the next call.
        timer -= 1.0f / speed;
        ++index;
        moved = true;
    }
    // Without frames the index also becomes 0, so callers must check before reading.
    if (index >= frameCount) index = 0;
    return moved;
}

float SpriteFrameStep::UiStepTime(bool isUpdate) {
    return isUpdate ? kUnscaledStep : eng::Time::deltaTime();
}
