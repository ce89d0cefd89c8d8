#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class AnimatorController;
class AnimationClip;
class SpriteRenderer;

// Runs an AnimatorController on its object: keeps the parameters, plays the current
// state's clip on the child objects and calls the clip's operations on this object's
// components. The AnimatorSystem steps it once a frame after every Update, on scaled
// time, so parameters set in Update take effect that same frame and game code sees the
// new state from its next Update. A disabled animator holds its state and pose and
// calls nothing. Normalised time counts passes: 1.5 is half-way through the second
// pass, and it keeps counting past 1 in states that do not loop.
class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;

    ~Animator() override;
    void OnEnable() override;
    void OnDisable() override;

    // Swaps the controller: parameters back to their defaults, the default state entered.
    void SetController(std::shared_ptr<AnimatorController> c);
    // Back to the default state and the parameter defaults.
    void Rebind();
    // One step of dt scaled seconds (the system calls it).
    void Tick(float dt);

    // Unknown parameters are ignored (and read as false / 0).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state at once, no blending.
    void Play(std::string_view state, float normalizedTime = 0);
    bool HasState(std::string_view state) const;

    // The current state on the first (only) layer; empty strings without a controller.
    const std::string& CurrentStateName() const;
    const std::string& CurrentStateTag() const;
    bool IsName(std::string_view state) const;
    bool IsTag(std::string_view tag) const;
    float NormalizedTime() const;
    bool HasController() const { return bound_ != nullptr && state_ >= 0; }

private:
    friend class AnimatorSystem;
    struct Target {
        Ref<SceneObject> object;
        Ref<SpriteRenderer> renderer;
    };

    void EnsureBound();
    int Param(std::string_view name) const;
    void Enter(int state, double normalizedTime);
    void Resolve();
    void ApplyPose(double time);
    // False when an operation left this animator (destroyed, disabled, switched state).
    bool FireEvents(double from, double to);
    bool TryTransitions(double before, double now);
    double Length() const;

    std::shared_ptr<AnimatorController> bound_;
    const AnimationClip* clip_ = nullptr;
    std::vector<float> values_;
    std::vector<Target> targets_;
    int state_ = -1;
    double time_ = 0; // seconds into the state, at the state's speed
    uint64_t entries_ = 0;
    bool fresh_ = false; // no step since the state was entered: events at its start time are due
    int systemIndex_ = -1;
};

} // namespace eng
