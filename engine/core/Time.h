#pragma once

#include <cstdint>

namespace eng {

// Frame clock. The engine advances it; game code only reads it and sets timeScale.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;

    static float deltaTime();         // scaled seconds of this frame (the fixed step inside FixedUpdate)
    static float unscaledDeltaTime(); // real seconds of this frame
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float time();         // scaled seconds since start
    static float unscaledTime(); // real seconds since start
    static float timeScale();
    static void setTimeScale(float scale);
    static int64_t frameCount();

    // Engine side.
    static void BeginFrame(float unscaledDelta);
    static void SetInFixedStep(bool inFixed);
    static void Reset();
};

} // namespace eng
