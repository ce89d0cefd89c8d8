#pragma once

// The step the frame animators share (world and UI): collect the step's time and move
// on by one frame once it exceeds a frame's length, keeping the excess.
class SpriteFrameStep {
public:
    // Adds `dt` to `timer`; when `timer` > 1 / `speed`, takes 1 / `speed` off and moves
    // `index` on by one (never more, however long the step). An index past the last
    // frame wraps to 0. Returns whether the frame moved on.
    static bool Advance(float& timer, int& index, int frameCount, float speed, float dt);
    // The UI animators' step: a fixed 0.02 s with `isUpdate`, so they run while the
    // time scale is 0; else the frame's scaled time.
    static float UiStepTime(bool isUpdate);
};
