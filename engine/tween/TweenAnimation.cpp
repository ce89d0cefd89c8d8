/*
 * Builds one tween from the component's registered fields and passes operations on to it. Start or
 * the first operation, whichever comes first, runs EnsureTween, which picks a factory by kind,
 * applies the settings and reads the start values at once. The build is tried a single time: after
 * a kill or a failed build the operations find no live tween and have no effect. Colour and fade
 * kinds ask a shared list of finders what to tint.
 */
#include "engine/tween/TweenAnimation.h"

#include <array>
#include <vector>

#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace eng {

namespace {
// Made on first use, so a finder can be added during static initialisation whatever the order of
// the files. The search runs from the back, which leaves the sprite renderer as the last resort.
std::vector<TweenAnimation::ColorFinder>& finders() {
    static std::vector<TweenAnimation::ColorFinder> list{[](SceneObject& o) {
        auto* r = o.GetComponent<SpriteRenderer>();
        return r ? Tweens::ColorOf(*r) : ColorTarget{};
    }};
    return list;
}

ColorTarget FindColor(SceneObject& o) {
    auto& list = finders();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (ColorTarget t = (*it)(o)) return t;
    return {};
}

// Names are matched to kinds by position, so order and size must follow the Kind enum.
constexpr std::array<std::string_view, 9> kKindNames = {
    "Move", "LocalMove", "Scale", "Rotate", "Colour", "Fade", "PunchScale", "PunchPosition", "Shake"};

// Exists so that initialising it runs the registration.
const bool kindNames = [] {
    auto names = RegisterEnum<TweenAnimation::Kind>("TweenAnimation.Kind");
    for (size_t i = 0; i < kKindNames.size(); ++i)
        names.Value(std::string(kKindNames[i]), static_cast<TweenAnimation::Kind>(i));
    return true;
}();

const auto reg = Register<TweenAnimation>("TweenAnimation")
                     .Field("animationType", &TweenAnimation::animationType)
                     .Field("target", &TweenAnimation::target)
                     .Field("endValue", &TweenAnimation::endValue)
                     .Field("endColor", &TweenAnimation::endColor)
                     .Field("endAlpha", &TweenAnimation::endAlpha)
                     .Field("strength", &TweenAnimation::strength)
                     .Field("vibrato", &TweenAnimation::vibrato)
                     .Field("duration", &TweenAnimation::duration)
                     .Field("delay", &TweenAnimation::delay)
                     .Field("ease", &TweenAnimation::ease)
                     .Field("loops", &TweenAnimation::loops)
                     .Field("loopType", &TweenAnimation::loopType)
                     .Field("relative", &TweenAnimation::relative)
                     .Field("unscaled", &TweenAnimation::unscaled)
                     .Field("autoPlay", &TweenAnimation::autoPlay)
                     .Field("autoKill", &TweenAnimation::autoKill)
                     .Field("id", &TweenAnimation::id)
                     .Op("PlayForward", &TweenAnimation::PlayForward)
                     .Op("PlayBackwards", &TweenAnimation::PlayBackwards)
                     .Op("Restart", &TweenAnimation::Restart)
                     .Op("Rewind", &TweenAnimation::Rewind)
                     .Op("Pause", &TweenAnimation::Pause)
                     .Op("Play", &TweenAnimation::Play)
                     .Op("Complete", &TweenAnimation::Complete)
                     .Op("Kill", &TweenAnimation::Kill);
} // namespace

void TweenAnimation::AddColorFinder(ColorFinder finder) {
    finders().push_back(std::move(finder));
}

void TweenAnimation::Start() {
    EnsureTween();
}

// The manager also holds the tween, and the target may be another object that lives on, so letting
// go of the handle alone wouldn't stop it.
void TweenAnimation::OnDestroy() {
    if (tween_) tween_->Kill();
    tween_.reset();
}

void TweenAnimation::EnsureTween() {
    if (built_) return;
    // Set before the build, so an object with nothing to tint logs its warning once and isn't
    // tried again.
    built_ = true;
    SceneObject* obj = target ? target.get() : &gameObject();
    Transform& tr = obj->transform();
    switch (animationType) {
    case Kind::Move:
        tween_ = Tweens::Move(tr, endValue, duration);
        break;
    case Kind::LocalMove:
        tween_ = Tweens::LocalMove(tr, endValue, duration);
        break;
    case Kind::Scale:
        tween_ = Tweens::Scale(tr, endValue, duration);
        break;
    case Kind::Rotate:
        tween_ = Tweens::Rotate(tr, endValue, duration);
        break;
    case Kind::PunchScale:
        tween_ = Tweens::PunchScale(tr, endValue, duration, vibrato);
        break;
    case Kind::PunchPosition:
        tween_ = Tweens::PunchPosition(tr, endValue, duration, vibrato);
        break;
    case Kind::Shake:
        tween_ = Tweens::ShakePosition(tr, duration, strength, vibrato);
        break;
    case Kind::Colour:
    case Kind::Fade: {
        ColorTarget c = FindColor(*obj);
        if (!c) {
            Log::Warning("TweenAnimation on \"" + obj->name + "\": nothing to tint");
            return;
        }
        if (animationType == Kind::Colour)
            tween_ = Tweens::ColorTo(c, endColor, duration);
        else
            tween_ = Tweens::Fade(c, endAlpha, duration);
        break;
    }
    }
    // Punches and shakes keep their own curves.
    if (animationType != Kind::PunchScale && animationType != Kind::PunchPosition &&
        animationType != Kind::Shake)
        tween_->SetEase(ease);
    // The delay has to be set before Prime, because SetDelay fills the remaining wait only while
    // the tween hasn't started. Set later, a delay of 0.5 s would be missed on the first play.
    tween_->SetDelay(delay).SetLoops(loops, loopType).SetRelative(relative).SetUnscaled(unscaled);
    tween_->SetAutoKill(autoKill).SetId(id).SetOwner(&gameObject());
    // The tween can outlive the component in a handle held elsewhere, so the callback checks that
    // the component is still there.
    Ref<TweenAnimation> self(this);
    tween_->OnComplete([self] {
        if (self) self->onComplete.Raise();
    });
    // Fixes the start values now rather than after the delay, so playing backward returns to where
    // the target stood at the build.
    tween_->Prime();
    if (!autoPlay) tween_->Pause();
}

TweenPtr TweenAnimation::tween() {
    if (tween_ && !tween_->IsActive()) tween_.reset();
    return tween_;
}

// Has no effect once completion has auto-killed the tween; autoKill must be off to play it again
// after its end.
void TweenAnimation::PlayForward() {
    EnsureTween();
    if (tween_) tween_->PlayForward();
}
void TweenAnimation::PlayBackwards() {
    EnsureTween();
    if (tween_) tween_->PlayBackwards();
}
void TweenAnimation::Restart() {
    EnsureTween();
    if (tween_) tween_->Restart();
}
void TweenAnimation::Rewind() {
    EnsureTween();
    if (tween_) tween_->Rewind();
}
void TweenAnimation::Pause() {
    EnsureTween();
    if (tween_) tween_->Pause();
}
void TweenAnimation::Play() {
    EnsureTween();
    if (tween_) tween_->Play();
}
void TweenAnimation::Complete() {
    EnsureTween();
    if (tween_) tween_->Complete();
}
void TweenAnimation::Kill() {
    // Building first marks the component as built, so a Kill before Start keeps Start from making
    // a tween that plays.
    EnsureTween();
    if (tween_) tween_->Kill();
    tween_.reset();
}

} // namespace eng
