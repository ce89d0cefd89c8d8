#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"

namespace eng {

// A tween set up in the editor. It is built once, before the first frame or by the first
// operation called on it, from where its target stands then; after that the operations
// move it forward or backward from wherever it is, so playing backward from half-way
// returns to the start in the half of the time already played.
class TweenAnimation : public Component {
public:
    enum class Kind { Move, LocalMove, Scale, Rotate, Colour, Fade, PunchScale, PunchPosition, Shake };

    Kind animationType = Kind::LocalMove;
    Ref<SceneObject> target; // the object tweened; empty: this one
    Vector3 endValue;        // move, scale, rotate; the kick of punches
    Color endColor = Color::White();
    float endAlpha = 0;
    float strength = 1; // shake
    int vibrato = 10;   // shake and punches
    float duration = 1;
    float delay = 0;
    Ease ease = Easing::kDefault;
    int loops = 1; // -1: endless
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool unscaled = false;
    bool autoPlay = true;
    bool autoKill = true;
    std::string id;

    Event<> onComplete;

    void Start() override;
    void OnDestroy() override;

    void PlayForward();
    void PlayBackwards();
    void Restart();
    void Rewind();
    void Pause();
    void Play();
    void Complete();
    void Kill();

    // Null until built, and once killed.
    TweenPtr tween();
    bool IsPlaying() const { return tween_ && tween_->IsPlaying(); }

    // Colour and fade tweens find what to tint with these, newest first; the sprite
    // renderer's colour is known from the start. UI widgets add theirs.
    using ColorFinder = std::function<ColorTarget(SceneObject&)>;
    static void AddColorFinder(ColorFinder finder);

private:
    void EnsureTween();

    TweenPtr tween_;
    bool built_ = false;
};

} // namespace eng
