#pragma once

#include <functional>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace eng {

// A tween of one value read and written through a getter and a setter, so it can drive
// any field of any component. A custom mix replaces the straight interpolation (jumps,
// shakes and punches ride on the eased fraction this way).
template <class T> class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    using Mix = std::function<T(const T& from, const T& to, float eased)>;

    ValueTween(Getter get, Setter set, T end, float duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end), target_(end) {}

    ValueTween& SetMix(Mix mix) {
        mix_ = std::move(mix);
        return *this;
    }
    // Starts from this value instead of reading the target.
    ValueTween& From(T start) {
        from_ = start;
        hasFrom_ = true;
        return *this;
    }
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

    // Exactly a at 0 and exactly b at 1, which a + (b - a) * t is not in floats.
    static T Lerp(const T& a, const T& b, float t) {
        if (t <= 0) return a;
        if (t >= 1) return b;
        if constexpr (std::is_same_v<T, Color>)
            return Color::Lerp(a, b, t);
        else
            return a + (b - a) * t;
    }

protected:
    void OnStartup() override {
        start_ = hasFrom_ ? from_ : get_();
        end_ = relative_ ? Add(start_, target_) : target_;
    }
    void OnApply(float eased) override { set_(mix_ ? mix_(start_, end_, eased) : Lerp(start_, end_, eased)); }

private:
    static T Add(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, Color>)
            return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
        else
            return a + b;
    }

    Getter get_;
    Setter set_;
    Mix mix_;
    T start_{}, end_, target_, from_{};
    bool hasFrom_ = false;
};

} // namespace eng
