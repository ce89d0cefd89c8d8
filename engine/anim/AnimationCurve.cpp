/*
 * Keeps a curve's keys in time order and samples them, holding the first and last values outside
 * their range.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace eng {

AnimationCurve::AnimationCurve(std::vector<Key> keys, Interpolation interpolation)
    : keys_(std::move(keys)), interpolation_(interpolation) {
    // Evaluate's bisection needs this order; keys with equal times keep the order given.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The checks above leave a key on both sides, with a.time <= time < b.time.
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (interpolation_ == Interpolation::Step) return a.value;
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1.f;
    // Eases in and out, with 0, 0.5 and 1 unchanged: u = 0.25 becomes 0.0625 * 2.5 = 0.15625.
    if (interpolation_ == Interpolation::Smooth) u = u * u * (3 - 2 * u);
    return a.value + (b.value - a.value) * u;
}

bool AnimationCurve::ParseInterpolation(std::string_view text, Interpolation& out) {
    if (text == "step" || text == "constant")
        out = Interpolation::Step;
    else if (text == "linear" || text.empty())
        out = Interpolation::Linear;
    else if (text == "smooth")
        out = Interpolation::Smooth;
    else
        return false;
    return true;
}

} // namespace eng
