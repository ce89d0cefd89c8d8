/*
 * Keeps one process-wide clock that BeginFrame moves forward and the getters read. Scaled and real
 * time are summed separately, so a scale of 0 stops the first while the second runs on.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace eng {
namespace {
struct Clock {
    float delta = 0, unscaledDelta = 0, time = 0, unscaledTime = 0, scale = 1;
    int64_t frames = 0;
    bool inFixed = false;
};
Clock& clock() {
    static Clock c;
    return c;
}
} // namespace

float Time::deltaTime() {
    return clock().inFixed ? kFixedDeltaTime : clock().delta;
}
float Time::unscaledDeltaTime() {
    return clock().unscaledDelta;
}
float Time::time() {
    return clock().time;
}
float Time::unscaledTime() {
    return clock().unscaledTime;
}
float Time::timeScale() {
    return clock().scale;
}
void Time::setTimeScale(float scale) {
    // Negative scales become 0, so scaling cannot turn time backwards.
    clock().scale = std::max(0.0f, scale);
}
int64_t Time::frameCount() {
    return clock().frames;
}

void Time::BeginFrame(float unscaledDelta) {
    Clock& c = clock();
    c.unscaledDelta = unscaledDelta;
    // Uses the scale as it stands now: 0.1 s at scale 0.5 adds 0.05, and a later change waits for
    // the next frame.
    c.delta = unscaledDelta * c.scale;
    c.unscaledTime += unscaledDelta;
    c.time += c.delta;
    ++c.frames;
}

void Time::SetInFixedStep(bool inFixed) {
    clock().inFixed = inFixed;
}
void Time::Reset() {
    clock() = Clock{};
}

} // namespace eng
