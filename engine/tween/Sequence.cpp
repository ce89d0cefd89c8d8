/*
 * Plays tweens and callbacks along one timeline. The building calls adopt a tween, pause it, note
 * its start and extend duration_; Render then moves the children to match the sequence's time.
 * rendered_ holds the time last shown, which tells forward from backward and which callbacks were
 * passed. A child or callback may kill the sequence, so killed_ is checked after running one.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

Sequence::Sequence() : Tween(0) {
    ease_ = Ease::Linear;
}

bool Sequence::Adopt(const TweenPtr& tween) {
    if (!tween || !tween->IsActive() || tween->IsNested() || tween.get() == this) {
        Log::Warning("Sequence: a tween that is killed, nested or the sequence itself was not added");
        return false;
    }
    if (tween->Loops() == kInfinite) {
        Log::Warning("Sequence: a nested tween cannot loop forever; it plays once");
        tween->SetLoops(1, tween->loopType_);
    }
    tween->parent_ = this;
    tween->playing_ = false;
    return true;
}

// lastStart_ leaves out the delay, so a joined tween applies only its own. At 3, a tween with
// delay 0.5 and Duration(true) 2 starts at 3.5 and ends at 5.5, yet Join places the next at 3.
void Sequence::Place(const TweenPtr& tween, double at) {
    lastStart_ = at;
    entries_.push_back({tween, at + tween->Delay()});
    duration_ = std::max(duration_, at + tween->Delay() + tween->Duration(true));
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    if (Adopt(tween)) Place(tween, duration_);
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    if (Adopt(tween)) Place(tween, lastStart_);
    return *this;
}

Sequence& Sequence::Insert(float at, const TweenPtr& tween) {
    if (Adopt(tween)) Place(tween, std::max(0.f, at));
    return *this;
}

// Only the end moves, so a Join after an interval still lines up with the last tween placed.
Sequence& Sequence::AppendInterval(float seconds) {
    duration_ += std::max(0.f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    callbacks_.push_back({duration_, std::move(callback)});
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    at = std::max(0.f, at);
    callbacks_.push_back({at, std::move(callback)});
    duration_ = std::max<double>(duration_, at);
    return *this;
}

void Sequence::Render(double local) {
    // The ease bends the whole timeline: with OutQuad and a duration of 4, time 2 becomes 0.75 * 4
    // = 3.
    if (ease_ != Ease::Linear && duration_ > 0)
        local = Easing::Evaluate(ease_, static_cast<float>(local / duration_)) * duration_;
    const double before = rendered_;
    rendered_ = local;
    if (local >= before) {
        // Callbacks split the step, so everything before one has happened when it fires,
        // however long the frame.
        std::vector<size_t> due;
        // The start is excluded and the end included, so a callback on the border of two steps
        // fires once. One at 0 needs `before` below zero.
        for (size_t i = 0; i < callbacks_.size(); ++i)
            if (callbacks_[i].at > before && callbacks_[i].at <= local) due.push_back(i);
        // Stable, so callbacks at the same time fire in the order they were added.
        std::stable_sort(due.begin(), due.end(),
                         [this](size_t a, size_t b) { return callbacks_[a].at < callbacks_[b].at; });
        for (size_t i : due) {
            auto fn = callbacks_[i].fn; // it may rebuild the list
            if (!RenderForward(callbacks_[i].at)) return;
            Call(fn, "callback");
            if (killed_) return;
        }
        RenderForward(local);
    } else {
        // Back to front, so the earliest tween of a target leaves its value last.
        for (size_t i = entries_.size(); i-- > 0;) {
            Tween& t = *entries_[i].tween;
            // A tween that never started has changed nothing that needs undoing.
            if (!t.started_) continue;
            double at = std::clamp(local - entries_[i].start, 0.0, static_cast<double>(t.Duration(true)));
            if (t.position_ == at) continue;
            t.MoveTo(at);
            if (killed_) return;
        }
        // Back at the very start: the callbacks there fire again on the next pass.
        if (local <= 0) rendered_ = -1;
    }
}

bool Sequence::RenderForward(double local) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Tween& t = *entries_[i].tween;
        const double start = entries_[i].start;
        if (!t.started_ && local < start) continue; // not reached yet
        double at = std::clamp(local - start, 0.0, static_cast<double>(t.Duration(true)));
        // A tween already in place is skipped, but at its end it is still moved until completed_
        // is set.
        if (t.started_ && t.position_ == at && (t.completed_ || at < t.Total())) continue;
        t.MoveTo(at);
        if (killed_) return false;
    }
    return true;
}

// The entries stay in the list, because a kill can come from inside a child's MoveTo while the
// render loops still refer to that child.
void Sequence::OnKilled() {
    for (auto& e : entries_)
        e.tween->Abandon();
}

} // namespace eng
