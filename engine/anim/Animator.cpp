/*
 * Advances one object's state machine: Tick moves the current state's clock, writes the clip's
 * pose, calls the clip events it passed and then lets TryTransitions take at most one transition.
 * Rebind, Play and TryTransitions all go into a state through Enter, which raises entries_ so that
 * ApplyPose and FireEvents can tell when a handler they ran has switched the state under them. The
 * public controller field can be assigned directly, so the setters, Play and Tick call EnsureBound
 * first, while the rest works on bound_.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

namespace {
using C = AnimatorController;
using Property = AnimationClip::Property;

// Lets the name and tag getters return a reference that stays valid when there is no current
// state.
const std::string kEmpty;

// More passes than this in one frame are not worth calling operations for.
constexpr double kMaxPassesPerStep = 1000;

const auto reg = Register<Animator>("Animator")
                     .Field("controller", &Animator::controller)
                     .Field("speed", &Animator::speed);

// Values are stored as floats whatever the parameter's type, so integer tests truncate both sides.
// An Int of 2 against a threshold of 2.5 fails Less, because it compares 2 with 2, while a Float
// of 2 passes. Equals and NotEquals truncate for every type; the XML loader accepts them for Int
// only.
bool Holds(const C::Condition& c, C::ParamType type, float v) {
    switch (c.mode) {
    case C::Mode::True:
        return v != 0;
    case C::Mode::False:
        return v == 0;
    case C::Mode::Equals:
        return static_cast<int>(v) == static_cast<int>(c.threshold);
    case C::Mode::NotEquals:
        return static_cast<int>(v) != static_cast<int>(c.threshold);
    case C::Mode::Greater:
        return type == C::ParamType::Int ? static_cast<int>(v) > static_cast<int>(c.threshold)
                                         : v > c.threshold;
    case C::Mode::Less:
        return type == C::ParamType::Int ? static_cast<int>(v) < static_cast<int>(c.threshold)
                                         : v < c.threshold;
    }
    return false;
}
} // namespace

// The system's list holds raw pointers, so this one has to leave it before the memory goes. If
// OnDisable already removed it, the call returns at once.
Animator::~Animator() {
    AnimatorSystem::Remove(*this);
}

// Binding comes before joining the list, so the default state is entered before the first Tick.
// Enabling again with the same controller keeps state, time and parameters.
void Animator::OnEnable() {
    EnsureBound();
    AnimatorSystem::Add(*this);
}

void Animator::OnDisable() {
    AnimatorSystem::Remove(*this);
}

// Passing the controller that is already bound resets nothing, because EnsureBound compares
// pointers; Rebind is the call that forces a restart.
void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller = std::move(c);
    EnsureBound();
}

void Animator::EnsureBound() {
    if (bound_ != controller) Rebind();
}

// clip_ is a raw pointer kept alive by the bound controller, so it is cleared along with the old
// binding, also when the new controller is null. The values are filled before Enter, since
// entering applies a pose and can run handlers that read parameters.
void Animator::Rebind() {
    bound_ = controller;
    values_.clear();
    targets_.clear();
    clip_ = nullptr;
    state_ = -1;
    if (!bound_) return;
    for (const auto& p : bound_->parameters)
        values_.push_back(p.defaultValue);
    Enter(bound_->defaultState, 0);
}

// The index serves both bound_->parameters and values_, because Rebind pushes one value per
// parameter in the same order.
int Animator::Param(std::string_view name) const {
    return bound_ ? bound_->FindParameter(name) : -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    EnsureBound();
    if (int i = Param(name); i >= 0) values_[i] = value ? 1.f : 0.f;
}
// The getters are const and do not bind: after a direct assignment to controller they answer from
// the old one until a setter, Play or Tick runs.
bool Animator::GetBool(std::string_view name) const {
    int i = Param(name);
    return i >= 0 && values_[i] != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
    EnsureBound();
    if (int i = Param(name); i >= 0) values_[i] = static_cast<float>(value);
}
// Truncates towards zero. The setters do not check the declared type, so 2.7 stored with SetFloat
// reads back as 2.
int Animator::GetInteger(std::string_view name) const {
    int i = Param(name);
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    EnsureBound();
    if (int i = Param(name); i >= 0) values_[i] = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Param(name);
    return i >= 0 ? values_[i] : 0.f;
}
// A trigger is stored like a bool and stays set over any number of frames until a transition that
// tests it is taken or ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name) {
    SetBool(name, true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}
bool Animator::IsTriggerSet(std::string_view name) const {
    return GetBool(name);
}
bool Animator::HasParameter(std::string_view name) const {
    return Param(name) >= 0;
}

// Restarts the state even if it is the current one, and leaves parameters and triggers as they
// are. An unknown name changes nothing but the log.
void Animator::Play(std::string_view state, float normalizedTime) {
    EnsureBound();
    int i = bound_ ? bound_->FindState(state) : -1;
    if (i < 0) {
        Log::Warning("Animator on \"" + gameObject().name + "\": no state \"" + std::string(state) + "\"");
        return;
    }
    Enter(i, std::max(0.f, normalizedTime));
}

bool Animator::HasState(std::string_view state) const {
    return bound_ && bound_->FindState(state) >= 0;
}

const std::string& Animator::CurrentStateName() const {
    return state_ >= 0 ? bound_->states[state_].name : kEmpty;
}
const std::string& Animator::CurrentStateTag() const {
    return state_ >= 0 ? bound_->states[state_].tag : kEmpty;
}
bool Animator::IsName(std::string_view state) const {
    return state_ >= 0 && CurrentStateName() == state;
}
bool Animator::IsTag(std::string_view tag) const {
    return state_ >= 0 && CurrentStateTag() == tag;
}

// Never returns zero, so time can be divided by it. With no clip and a speed of 1, an exit time of
// 1 is reached after one second.
double Animator::Length() const {
    // A state without a clip (or with an empty one) counts as a one-second pass.
    return clip_ && clip_->length > 0 ? clip_->length : 1.0;
}

float Animator::NormalizedTime() const {
    return state_ >= 0 ? static_cast<float>(time_ / Length()) : 0.f;
}

// The clip is set before time_, because Length reads it: 0.5 into a two-second clip gives 1
// second. The pose is applied at once, so the object does not show the old state's pose until the
// next Tick. Callers pass a valid state index.
void Animator::Enter(int state, double normalizedTime) {
    state_ = state;
    clip_ = bound_->states[state].clip.get();
    time_ = normalizedTime * Length();
    ++entries_;
    fresh_ = true;
    Resolve();
    ApplyPose(time_);
}

// Looks the paths up once per entry; children added or renamed later are found at the next Enter.
void Animator::Resolve() {
    targets_.clear();
    if (!clip_) return;
    targets_.reserve(clip_->bindings.size());
    for (const auto& b : clip_->bindings) {
        Transform* t = b.path.empty() ? &transform() : transform().Find(b.path);
        Target target;
        if (t) {
            target.object = Ref<SceneObject>(&t->gameObject());
            if (b.needsRenderer)
                target.renderer = Ref<SpriteRenderer>(t->gameObject().GetComponent<SpriteRenderer>());
        }
        // Pushed even when nothing was found, because ApplyPose pairs targets_[i] with
        // bindings[i].
        targets_.push_back(std::move(target));
    }
}

// Properties without a track in the clip keep whatever value they had.
void Animator::ApplyPose(double time) {
    if (!clip_) return;
    const uint64_t entry = entries_;
    const bool loop = bound_->states[state_].loop;
    const double length = clip_->length;
    // With a length of 2, a time of 5 samples at 1 when looping and at 2 when not. A clip of zero
    // length samples at 0, which also keeps fmod from dividing by zero.
    float t = static_cast<float>(length <= 0 ? 0 : loop ? std::fmod(time, length) : std::min(time, length));
    for (size_t i = 0; i < targets_.size(); ++i) {
        SceneObject* o = targets_[i].object.get();
        if (!o) continue;
        Transform& tr = o->transform();
        for (const auto& track : clip_->bindings[i].tracks) {
            switch (track.property) {
            case Property::PositionX:
                tr.localPosition.x = track.curve.Evaluate(t);
                break;
            case Property::PositionY:
                tr.localPosition.y = track.curve.Evaluate(t);
                break;
            case Property::RotationZ:
                tr.localEulerAngles.z = track.curve.Evaluate(t);
                break;
            case Property::ScaleX:
                tr.localScale.x = track.curve.Evaluate(t);
                break;
            case Property::ScaleY:
                tr.localScale.y = track.curve.Evaluate(t);
                break;
            case Property::ColorR:
            case Property::ColorG:
            case Property::ColorB:
            case Property::ColorA:
                if (SpriteRenderer* r = targets_[i].renderer.get()) {
                    float v = track.curve.Evaluate(t);
                    if (track.property == Property::ColorR)
                        r->color.r = v;
                    else if (track.property == Property::ColorG)
                        r->color.g = v;
                    else if (track.property == Property::ColorB)
                        r->color.b = v;
                    else
                        r->color.a = v;
                }
                break;
            case Property::Sprite:
                if (SpriteRenderer* r = targets_[i].renderer.get()) {
                    const auto& sprite = AnimationClip::SpriteAt(track, t);
                    if (r->sprite != sprite) r->sprite = sprite;
                }
                break;
            case Property::Active: {
                bool active = track.curve.Evaluate(t) >= 0.5f;
                // Activation runs handlers; only touch it when it changes.
                if (o->activeSelf() != active) o->SetActive(active);
                if (entries_ != entry) return; // its handlers moved this animator on
                break;
            }
            }
        }
    }
}

// Returns true when the caller may go on with the same state, also when there was nothing to call.
// A step that does not advance returns before fresh_ is used up, so events at the start time stay
// due.
bool Animator::FireEvents(double from, double to) {
    // Steps cover (from, to], and the first one after entering also its start, so an
    // operation at the very end of a clip fires before the exit time leaves the state.
    if (!clip_ || clip_->events.empty() || to <= from) return true;
    const bool fresh = std::exchange(fresh_, false);
    // For a step from 0.5 to 0.7, an event at 0.5 belongs to the previous step and one at 0.7 to
    // this step, so neither is called twice.
    auto covers = [&](double at) { return (from < at || (fresh && from == at)) && at <= to; };
    const bool loop = bound_->states[state_].loop;
    const double length = clip_->length;
    const uint64_t entry = entries_;
    Ref<Animator> self(this);
    auto fire = [&](const AnimationClip::ClipEvent& e) {
        if (!gameObject().SendMessage(e.operation, e.arg))
            Log::Warning("animation event \"" + e.operation + "\" has no receiver on \"" + gameObject().name +
                         "\"");
        // self is tested first, because the operation may have destroyed this animator and its
        // members could then not be read. The entry count also catches a re-entry of the same
        // state, which comparing state_ would miss.
        return self && entries_ == entry && isActiveAndEnabled();
    };
    if (!loop || length <= 0) {
        for (const auto& e : clip_->events)
            if (covers(e.time) && !fire(e)) return false;
        return true;
    }
    // Every pass the step covers calls its operations once, in time order.
    double first = std::floor(from / length), last = std::floor(to / length);
    last = std::min(last, first + kMaxPassesPerStep);
    for (double pass = first; pass <= last; ++pass)
        for (const auto& e : clip_->events) {
            // For a clip of length 1 and a step from 0.9 to 2.1, an event at 0.2 is tried at 0.2,
            // 1.2 and 2.2, and only 1.2 is covered.
            double at = pass * length + e.time;
            if (covers(at) && !fire(e)) return false;
        }
    return true;
}

// Both times are in passes, not seconds. Any-state transitions come before the state's own, and
// within each list the first one that is ready wins, so their order in the controller is their
// priority.
bool Animator::TryTransitions(double before, double now) {
    const auto& state = bound_->states[state_];
    auto ready = [&](const C::Transition& tr, bool fromAny) {
        if (fromAny && tr.to == state_ && !tr.canTransitionToSelf) return false;
        if (tr.hasExitTime) {
            // In a looping state with an exit time of 0.5, a step from 0.2 to 0.4 waits and one
            // from 0.4 to 0.6 leaves. A step from 0.9 to 1.1 leaves too, because it crossed into a
            // new pass. Exit times of 1 or more count total passes.
            if (!state.loop || tr.exitTime >= 1) {
                if (now < tr.exitTime) return false;
            } else if (now - std::floor(now) < tr.exitTime && std::floor(now) == std::floor(before)) {
                return false; // a looping state leaves at that point of any pass
            }
        }
        for (const auto& c : tr.conditions)
            if (!Holds(c, bound_->parameters[c.parameter].type, values_[c.parameter])) return false;
        return true;
    };
    const C::Transition* chosen = nullptr;
    for (const auto& tr : bound_->anyState)
        if (ready(tr, true)) {
            chosen = &tr;
            break;
        }
    if (!chosen)
        for (const auto& tr : state.transitions)
            if (ready(tr, false)) {
                chosen = &tr;
                break;
            }
    if (!chosen) return false;
    // The triggers it tested are used up.
    for (const auto& c : chosen->conditions)
        if (bound_->parameters[c.parameter].type == C::ParamType::Trigger) values_[c.parameter] = 0;
    // Comes after the triggers are cleared, so a trigger set by a handler that the new pose runs
    // is kept. Time beyond the exit point is not carried over; the new state starts at 0.
    Enter(chosen->to, 0);
    return true;
}

void Animator::Tick(float dt) {
    EnsureBound();
    // Operations may swap the controller; keep this one alive until the step ends.
    const auto keep = bound_;
    if (state_ < 0 || !isActiveAndEnabled()) return;
    const double length = Length();
    const double before = time_;
    // Clamped so that a negative speed holds the clock instead of running it backwards.
    time_ += std::max(0.0, static_cast<double>(dt) * speed * bound_->states[state_].speed);
    ApplyPose(time_);
    // The events may have disabled or destroyed this animator or changed its state, so no member
    // is touched after a false.
    if (!FireEvents(before, time_)) return;
    TryTransitions(before / length, time_ / length);
}

} // namespace eng
