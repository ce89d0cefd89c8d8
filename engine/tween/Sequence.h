#pragma once

#include <functional>
#include <vector>

#include "engine/tween/Tween.h"

namespace eng {

// Tweens and callbacks laid out on one timeline and played as one tween. Nested tweens
// read their start values when the sequence first reaches them. Callbacks fire when the
// timeline passes their time going forward, after everything placed before them. Nested
// tweens run on the sequence's clock: its time scale setting, delay and loops rule.
class Sequence : public Tween {
public:
    Sequence();

    // After everything so far.
    Sequence& Append(const TweenPtr& tween);
    // At the same time as the last appended or joined tween.
    Sequence& Join(const TweenPtr& tween);
    // At an absolute time of the timeline.
    Sequence& Insert(float at, const TweenPtr& tween);
    // The same, for a tween just configured in a chain.
    Sequence& Append(Tween& tween) { return Append(tween.shared_from_this()); }
    Sequence& Join(Tween& tween) { return Join(tween.shared_from_this()); }
    Sequence& Insert(float at, Tween& tween) { return Insert(at, tween.shared_from_this()); }
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

protected:
    void Render(double local) override;
    void OnKilled() override;

private:
    struct Entry {
        TweenPtr tween;
        double start; // of its first pass, its own delay included
    };
    struct Callback {
        double at;
        std::function<void()> fn;
    };
    bool Adopt(const TweenPtr& tween);
    void Place(const TweenPtr& tween, double at);
    // False when a nested tween's callback killed the sequence.
    bool RenderForward(double local);

    std::vector<Entry> entries_;
    std::vector<Callback> callbacks_;
    double lastStart_ = 0;
    double rendered_ = -1; // nothing shown yet
};

} // namespace eng
