/*
 * Runs a tween's clock and decides what is shown and which callbacks fire. Advance turns frame
 * time into a step, using up the delay first, and gives the new time to MoveTo, which clamps it,
 * renders the pass it falls in and then fires callbacks. Rewind, Restart, Complete and Goto are
 * jumps through the same MoveTo with a change of the play flags around it. The position counts
 * seconds across loops, without the delay.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Guard.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

namespace {
const auto loopTypeNames =
    RegisterEnum<LoopType>("LoopType").Value("Restart", LoopType::Restart).Value("Yoyo", LoopType::Yoyo);
} // namespace

Tween::Tween(float duration) : duration_(std::max(0.f, duration)) {}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}
// Once the tween has started only the stored delay changes, and the next Rewind or Restart picks
// it up.
Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.f, seconds);
    if (!started_) delayLeft_ = delay_;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? kInfinite : std::max(1, loops);
    loopType_ = type;
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}
Tween& Tween::SetId(std::string id) {
    id_ = std::move(id);
    return *this;
}
Tween& Tween::SetLink(const WeakLifeToken& life, const void* key) {
    life_ = life;
    linkKey_ = key;
    linked_ = true;
    return *this;
}
Tween& Tween::SetOwner(SceneObject* object) {
    owner_ = object;
    return *this;
}

std::string Tween::HandlerName(const char* callback) const {
    return id_.empty() ? std::string("tween ") + callback : "tween \"" + id_ + "\" " + callback;
}

void Tween::Call(const std::function<void()>& callback, const char* which) {
    if (!callback) return;
    Guard::Run([this, which] { return HandlerName(which); }, owner_.get(), callback);
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    onStepComplete_ = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    onKill_ = std::move(callback);
    return *this;
}

void Tween::Play() {
    if (!killed_ && !parent_) playing_ = true;
}
void Tween::Pause() {
    playing_ = false;
}
void Tween::TogglePause() {
    if (playing_)
        Pause();
    else
        Play();
}
void Tween::PlayForward() {
    if (killed_ || parent_) return;
    backwards_ = false;
    playing_ = true;
}
void Tween::PlayBackwards() {
    if (killed_ || parent_) return;
    backwards_ = true;
    playing_ = true;
}

// A tween that hasn't started is still at 0, and moving it would read its start values too early,
// so only its flags and delay are reset.
void Tween::Rewind() {
    if (killed_ || parent_) return;
    if (started_) MoveTo(0);
    playing_ = false;
    backwards_ = false;
    delayLeft_ = delay_;
}

void Tween::Restart() {
    if (killed_ || parent_) return;
    if (started_) MoveTo(0);
    backwards_ = false;
    delayLeft_ = delay_;
    playing_ = true;
}

void Tween::Complete() {
    if (killed_ || parent_ || loops_ == kInfinite) return;
    delayLeft_ = 0;
    MoveTo(Total());
    playing_ = false;
}

// Any delay left is dropped. The move can complete and auto-kill the tween, so the play flag is
// set only if it is still alive.
void Tween::Goto(float position, bool andPlay) {
    if (killed_ || parent_) return;
    delayLeft_ = 0;
    MoveTo(position);
    if (!killed_) playing_ = andPlay;
}

void Tween::Kill(bool complete) {
    if (killed_ || parent_) return;
    if (complete) Complete();
    killed_ = true;
    playing_ = false;
    OnKilled();
    Call(onKill_, "OnKill");
}

// Unlike Kill, this also ends a nested tween and skips OnKill; the OnKilled hook still runs.
void Tween::Abandon() {
    if (killed_) return;
    killed_ = true;
    playing_ = false;
    OnKilled();
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return static_cast<float>(duration_);
    return static_cast<float>(Total());
}

int Tween::CompletedLoops() const {
    return LoopsAt(position_);
}

double Tween::Total() const {
    if (loops_ == kInfinite) return std::numeric_limits<double>::infinity();
    return duration_ * loops_;
}

// A 2 s tween with 3 loops has done 2 at 5 s and 3 at 6 s. Without length the position can't tell,
// so the completed flag decides.
int Tween::LoopsAt(double position) const {
    if (duration_ <= 0) return (loops_ != kInfinite && completed_) ? loops_ : 0;
    double n = std::floor(position / duration_);
    if (loops_ != kInfinite) n = std::min<double>(n, loops_);
    return static_cast<int>(std::min<double>(n, std::numeric_limits<int>::max()));
}

void Tween::Advance(float dt) {
    if (killed_ || !playing_ || parent_) return;
    if (!backwards_ && delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // What the frame has left after the delay is played: with 0.1 s to wait and a 0.25 s step,
        // the tween moves 0.15 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    // Callbacks may drop the last outside handle; stay alive until this step ends.
    auto self = weak_from_this().lock();
    MoveTo(position_ + (backwards_ ? -dt : dt));
    if (killed_) return;
    // MoveTo doesn't stop a tween that arrives back at its start, nor one played again at an end
    // it had already completed, so both stop here.
    if (backwards_ ? position_ <= 0 : position_ >= Total()) playing_ = false;
}

void Tween::Startup() {
    started_ = true;
    OnStartup();
}

void Tween::Render(double local) {
    float fraction = duration_ > 0 ? static_cast<float>(local / duration_) : 1.f;
    OnApply(Easing::Evaluate(ease_, fraction));
}

void Tween::MoveTo(double target) {
    if (!started_) Startup();
    const double total = Total();
    const double old = position_;
    // Equal times count as forward, so a finite tween without length completes on its first step
    // although its time stays 0.
    const bool forward = target >= old;
    position_ = std::clamp(target, 0.0, total);
    if (!forward) completed_ = false;

    // Where a pass starts and which way it runs.
    auto passLocal = [this](int pass, double raw) {
        // In a yoyo with 2 s passes, 0.5 s into pass 1 shows 1.5 s.
        bool mirrored = loopType_ == LoopType::Yoyo && (pass % 2) == 1;
        return mirrored ? duration_ - raw : raw;
    };
    auto passOf = [this, total](double p) {
        if (duration_ <= 0) return 0;
        double n = std::floor(p / duration_);
        // The very end belongs to the last pass: with 3 passes of 2 s, 6 s is the end of pass 2,
        // not the start of a pass 3.
        if (loops_ != kInfinite && p >= total) n = loops_ - 1;
        return static_cast<int>(std::min<double>(n, std::numeric_limits<int>::max()));
    };

    if (duration_ <= 0) {
        Render(forward ? duration_ : 0);
    } else {
        const int oldPass = passOf(old), newPass = passOf(position_);
        if (newPass != oldPass) {
            // Close the pass being left and open the next one, so nested tweens and
            // callbacks see every boundary even when a long frame steps over it.
            Render(passLocal(oldPass, forward ? duration_ : 0));
            Render(passLocal(newPass, forward ? 0 : duration_));
        }
        double raw = position_ - static_cast<double>(newPass) * duration_;
        Render(passLocal(newPass, std::clamp(raw, 0.0, duration_)));
    }
    if (killed_) return;
    Call(onUpdate_, "OnUpdate");

    if (forward && onStepComplete_) {
        const bool reachesEnd = duration_ <= 0 && !completed_;
        // Counts the pass ends crossed: with 2 s passes, going from 1.9 to 4.2 gives two calls. A
        // finite tween without length reports its loops together, an endless one reports one per
        // step.
        int steps = reachesEnd ? (loops_ == kInfinite ? 1 : loops_) : LoopsAt(position_) - LoopsAt(old);
        for (int i = 0; i < steps && !killed_; ++i)
            Call(onStepComplete_, "OnStepComplete");
        if (killed_) return;
    }
    if (forward && !completed_ && position_ >= total) {
        completed_ = true;
        // Stopped before OnComplete runs, so that a Restart from that callback stays in force.
        if (!parent_) playing_ = false;
        Call(onComplete_, "OnComplete");
        // A callback that moved the tween back has cleared the completed flag, which spares it the
        // auto-kill.
        if (completed_ && autoKill_ && !parent_ && !killed_) Kill();
    }
}

} // namespace eng
