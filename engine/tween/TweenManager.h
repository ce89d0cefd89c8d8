#pragma once

#include <string_view>
#include <vector>

#include "engine/tween/Tween.h"

namespace eng {

// Owns the running tweens and steps them once a frame, after every component's Update
// (scaled tweens by the frame's scaled time, unscaled ones by real time). Tweens whose
// linked object has been destroyed end silently before they could touch it.
class TweenManager {
public:
    // Hooks the manager into the frame; calling it again does nothing.
    static void Install();
    static bool IsInstalled();

    // Takes a tween over; the tween factories call it.
    static void Add(const TweenPtr& tween);
    static void Update(float scaledDelta, float unscaledDelta);

    // Kill the matching tweens; they complete first when asked. Return how many.
    static int Kill(std::string_view id, bool complete = false);
    // Keys: the scene object for transform tweens, the component for the others.
    static int KillTarget(const void* key, bool complete = false);
    static void KillAll();

    static int ActiveCount();
    static bool IsTweening(const void* key);
    static std::vector<TweenPtr> TweensOf(const void* key);

private:
    static void Compact();
};

} // namespace eng
