#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace eng {

class SceneObject;

// Carries out --script pointer commands on UI objects by scene path, as the primary
// pointer: "tap" (press and release this frame), "press", "release", "drag A B" (press
// on A, hold long enough for a long press, move to B over a few frames, release on B)
// and "joystick X Y".
class ScriptPointer {
public:
    static constexpr int kHoldFrames = 8; // a long press counts 5 frames
    static constexpr int kMoveFrames = 6;

    static ScriptPointer& Get();

    bool Run(const std::string& verb, const std::vector<std::string>& args);
    // Feeds the pointer changes due this frame (called at the start of every frame).
    void Step();
    void Clear();
    bool Busy() const { return !steps_.empty(); }

    // The screen centre of the UI object at a scene path, if it is a laid-out UI object.
    static std::optional<Vector2> CentreOf(const std::string& path);

private:
    struct StepItem {
        StepItem(int k, std::string p, std::string t = {}, float a = 0)
            : kind(k), path(std::move(p)), towards(std::move(t)), along(a) {}
        int kind; // 0 down, 1 move, 2 up
        std::string path;
        std::string towards; // moves: from `path` to `towards`, this far along
        float along = 0;
    };
    void Feed(const StepItem& s);

    std::deque<std::vector<StepItem>> steps_; // one entry per coming frame
};

} // namespace eng
