#pragma once

#include <string_view>
#include <vector>

namespace eng {

// Keyed values over time. Step holds each key's value until the next key, Linear runs
// straight between keys, Smooth eases out of and into every key (flat at the keys, so
// a pose held between two equal keys never overshoots). Before the first key and after
// the last the curve holds their values.
class AnimationCurve {
public:
    enum class Interpolation { Step, Linear, Smooth };
    struct Key {
        float time;
        float value;
    };

    AnimationCurve() = default;
    AnimationCurve(std::vector<Key> keys, Interpolation interpolation);

    float Evaluate(float time) const;
    const std::vector<Key>& keys() const { return keys_; }
    Interpolation interpolation() const { return interpolation_; }
    float EndTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

    // "step", "linear" or "smooth"; false when unknown.
    static bool ParseInterpolation(std::string_view text, Interpolation& out);

private:
    std::vector<Key> keys_;
    Interpolation interpolation_ = Interpolation::Linear;
};

} // namespace eng
