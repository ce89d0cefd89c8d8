#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"

namespace eng {

class SceneObject;
class Sequence;

// Restart jumps back to the start for every loop; Yoyo plays every other loop backwards.
enum class LoopType { Restart, Yoyo };

// One running interpolation. The TweenManager steps it every frame; a Sequence steps
// the tweens nested in it. Start values are read when the tween first starts (after its
// delay), so a tween made now and delayed starts from wherever its target is by then.
// Configure right after creation; every setter returns the tween for chaining.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    static constexpr int kInfinite = -1;

    explicit Tween(float duration);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops: how many passes in all (1 = once); kInfinite runs until killed.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Unscaled tweens run on real time, so they keep going at time scale 0.
    Tween& SetUnscaled(bool unscaled = true);
    // Relative tweens treat their end value as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // A killed-on-completion tween is gone once it ends; keep it to play it again.
    Tween& SetAutoKill(bool autoKill);
    Tween& SetId(std::string id);
    // Ties the tween to an object or component: once that is destroyed the tween ends
    // silently, and KillTarget(key) finds it.
    Tween& SetLink(const WeakLifeToken& life, const void* key);
    // The object that the logs name when a callback of this tween fails.
    Tween& SetOwner(SceneObject* object);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    void Play();
    void Pause();
    void TogglePause();
    // Plays toward the end or toward the start from wherever the tween stands.
    void PlayForward();
    void PlayBackwards();
    // Back to the start, paused (the delay will be waited again).
    void Rewind();
    // From the start, playing forward, delay included.
    void Restart();
    // Jumps to the end and completes; tweens without end (infinite loops) ignore it.
    void Complete();
    // Puts the tween at this many seconds (delay excluded, loops included).
    void Goto(float position, bool andPlay = false);
    // Ends the tween; it stays inert in every handle still held. Nested tweens are killed
    // through their sequence only.
    void Kill(bool complete = false);
    // Ends without any callback: what was tweened is gone.
    void Abandon();

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && playing_; }
    bool IsComplete() const { return completed_; }
    bool IsBackwards() const { return backwards_; }
    bool IsNested() const { return parent_ != nullptr; }
    bool IsUnscaled() const { return unscaled_; }
    float Elapsed() const { return static_cast<float>(position_); }
    // One pass, or all passes when includeLoops (infinite when the loops are).
    float Duration(bool includeLoops = true) const;
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    int CompletedLoops() const;
    const std::string& id() const { return id_; }
    const void* linkKey() const { return linkKey_; }
    SceneObject* owner() const { return owner_.get(); }
    // "tween \"id\" OnComplete": how the logs name one of its callbacks.
    std::string HandlerName(const char* callback) const;
    bool IsLinkBroken() const { return linked_ && life_.expired(); }

    // Reads the start values now instead of when the tween first plays.
    void Prime() {
        if (!started_) Startup();
    }

    // Manager side: advances by this many seconds of its own clock.
    void Advance(float dt);

protected:
    // Reads start values; called once, when the tween first starts.
    virtual void OnStartup() {}
    // Shows the tween at this point of one pass, in seconds from the pass's start.
    virtual void Render(double local);
    // Shows an eased fraction of the way, 0 at the start value and 1 at the end.
    virtual void OnApply(float /*eased*/) {}
    virtual void OnKilled() {}

    Ease ease_ = Easing::kDefault;
    bool relative_ = false;
    double duration_;

private:
    friend class Sequence;
    void Startup();
    void MoveTo(double position);
    double Total() const;
    int LoopsAt(double position) const;
    // Runs a callback inside the handler guard.
    void Call(const std::function<void()>& callback, const char* which);

    double position_ = 0;
    float delay_ = 0;
    float delayLeft_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool playing_ = true;
    bool backwards_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool linked_ = false;
    const Sequence* parent_ = nullptr;
    std::string id_;
    WeakLifeToken life_;
    const void* linkKey_ = nullptr;
    Ref<SceneObject> owner_;
    std::function<void()> onComplete_, onUpdate_, onStepComplete_, onKill_;
};

using TweenPtr = std::shared_ptr<Tween>;

} // namespace eng
