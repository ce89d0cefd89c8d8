/*
 * Makes tweens for transforms, colours and plain numbers from a way to read a value, a way to
 * write it and an end value. These factories end in Make, which links the tween to what it drives
 * and hands it to the manager, so it plays without a further call. Transform factories go through
 * OnTransform, which adds checks for a destroyed object. Jumps, shakes and punches are moves or
 * scales given another mix, the function that turns start, end and eased fraction into the shown
 * value.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

namespace eng {

namespace {
Vector3 Snap(Vector3 v, bool snapping) {
    return snapping ? Vector3{std::round(v.x), std::round(v.y), std::round(v.z)} : v;
}
float Snap(float v, bool snapping) {
    return snapping ? std::round(v) : v;
}

template <class T>
std::shared_ptr<ValueTween<T>> Make(typename ValueTween<T>::Getter get, typename ValueTween<T>::Setter set,
                                    T to, float duration, const WeakLifeToken& life, const void* key,
                                    bool linked) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to, duration);
    // Without a key the tween stays unlinked, so the manager doesn't take it for one whose target
    // is gone.
    if (linked) tween->SetLink(life, key);
    TweenManager::Add(tween);
    return tween;
}

// Accessors of a transform that read as nothing once its object is gone.
template <class T>
std::shared_ptr<ValueTween<T>> OnTransform(Transform& t, T to, float duration, T (*read)(Transform&),
                                           void (*write)(Transform&, const T&)) {
    // The closures hold a reference to the object and fetch its transform on each call. The
    // object, not the transform, is the key, so KillTarget must be given the scene object.
    Ref<SceneObject> obj(&t.gameObject());
    auto tween = Make<T>([obj, read]() { return obj ? read(obj->transform()) : T{}; },
                         [obj, write](const T& v) {
                             if (obj) write(obj->transform(), v);
                         },
                         to, duration, obj->Life(), obj.get(), true);
    tween->SetOwner(obj.get());
    return tween;
}

Vector3 ReadPosition(Transform& t) {
    return t.position();
}
Vector3 ReadLocalPosition(Transform& t) {
    return t.localPosition;
}
Vector3 ReadScale(Transform& t) {
    return t.localScale;
}
Vector3 ReadRotation(Transform& t) {
    return t.localEulerAngles;
}
void WriteScale(Transform& t, const Vector3& v) {
    t.localScale = v;
}
void WriteRotation(Transform& t, const Vector3& v) {
    t.localEulerAngles = v;
}

// One coordinate of the position, in the world or in the parent, rounded when snapped.
template <float Vector3::*Axis> float ReadWorldAxis(Transform& t) {
    return t.position().*Axis;
}
// Reads the whole position again on each write, so an x and a y tween can run on one object
// without undoing each other. Snapped is a template argument because a plain function pointer
// can't carry a flag.
template <float Vector3::*Axis, bool Snapped> void WriteWorldAxis(Transform& t, const float& v) {
    Vector3 p = t.position();
    p.*Axis = Snap(v, Snapped);
    t.SetPosition(p);
}
template <float Vector3::*Axis> float ReadLocalAxis(Transform& t) {
    return t.localPosition.*Axis;
}
template <float Vector3::*Axis, bool Snapped> void WriteLocalAxis(Transform& t, const float& v) {
    t.localPosition.*Axis = Snap(v, Snapped);
}

// A parabola per hop, 0 at both ends of every hop and `power` at its middle.
float HopHeight(float eased, float power, int jumps) {
    // With 2 jumps of power 3, an eased 0.25 is the middle of the first hop and gives 3 * 4 * 0.5
    // * 0.5 = 3, while 0.5 is the landing and gives 0. A count below 1 is taken as one hop.
    float f = eased * static_cast<float>(std::max(1, jumps));
    float within = f - std::floor(f);
    // An ease that goes past 1 would otherwise begin another hop.
    if (eased >= 1) within = 0;
    return power * 4 * within * (1 - within);
}

// A straight move made into `jumps` hops of height `power`.
std::shared_ptr<ValueTween<Vector3>> Hopping(std::shared_ptr<ValueTween<Vector3>> tween, float power,
                                             int jumps, bool snapping) {
    tween->SetMix([power, jumps, snapping](const Vector3& a, const Vector3& b, float e) {
        Vector3 p = ValueTween<Vector3>::Lerp(a, b, e);
        // The hop is added before rounding, so a snapped height is whole as well.
        p.y += HopHeight(e, power, jumps);
        return Snap(p, snapping);
    });
    return tween;
}

Vector3 PunchOffset(Vector3 punch, float eased, int vibrato, float elasticity) {
    // Exactly zero at both ends, so the value returns to where it began.
    if (eased <= 0 || eased >= 1) return {};
    // Vibrato counts half swings over the whole tween, and they fade out linearly. With vibrato 10
    // and elasticity 0.5, an eased 0.05 gives 0.95 of the punch, and 0.15 swings the other way by
    // 0.85 * 0.5 = 0.425 of it.
    float wave = std::sin(eased * std::numbers::pi_v<float> * static_cast<float>(std::max(1, vibrato)));
    if (wave < 0) wave *= std::clamp(elasticity, 0.f, 1.f);
    return punch * (wave * (1 - eased));
}
} // namespace

Tweens::Vec3Tween Tweens::Move(Transform& t, Vector3 to, float duration, bool snapping) {
    auto tween = OnTransform<Vector3>(t, to, duration, &ReadPosition,
                                      [](Transform& tr, const Vector3& v) { tr.SetPosition(v); });
    if (snapping)
        tween->SetMix([](const Vector3& a, const Vector3& b, float e) {
            return Snap(ValueTween<Vector3>::Lerp(a, b, e), true);
        });
    return tween;
}

Tweens::Vec3Tween Tweens::LocalMove(Transform& t, Vector3 to, float duration, bool snapping) {
    auto tween = OnTransform<Vector3>(t, to, duration, &ReadLocalPosition,
                                      [](Transform& tr, const Vector3& v) { tr.localPosition = v; });
    if (snapping)
        tween->SetMix([](const Vector3& a, const Vector3& b, float e) {
            return Snap(ValueTween<Vector3>::Lerp(a, b, e), true);
        });
    return tween;
}

Tweens::FloatTween Tweens::MoveX(Transform& t, float to, float duration, bool snapping) {
    return OnTransform<float>(t, to, duration, &ReadWorldAxis<&Vector3::x>,
                              snapping ? &WriteWorldAxis<&Vector3::x, true>
                                       : &WriteWorldAxis<&Vector3::x, false>);
}

Tweens::FloatTween Tweens::MoveY(Transform& t, float to, float duration, bool snapping) {
    return OnTransform<float>(t, to, duration, &ReadWorldAxis<&Vector3::y>,
                              snapping ? &WriteWorldAxis<&Vector3::y, true>
                                       : &WriteWorldAxis<&Vector3::y, false>);
}

Tweens::FloatTween Tweens::LocalMoveX(Transform& t, float to, float duration, bool snapping) {
    return OnTransform<float>(t, to, duration, &ReadLocalAxis<&Vector3::x>,
                              snapping ? &WriteLocalAxis<&Vector3::x, true>
                                       : &WriteLocalAxis<&Vector3::x, false>);
}

Tweens::FloatTween Tweens::LocalMoveY(Transform& t, float to, float duration, bool snapping) {
    return OnTransform<float>(t, to, duration, &ReadLocalAxis<&Vector3::y>,
                              snapping ? &WriteLocalAxis<&Vector3::y, true>
                                       : &WriteLocalAxis<&Vector3::y, false>);
}

Tweens::Vec3Tween Tweens::Scale(Transform& t, Vector3 to, float duration) {
    return OnTransform<Vector3>(t, to, duration, &ReadScale, &WriteScale);
}

Tweens::Vec3Tween Tweens::Scale(Transform& t, float uniform, float duration) {
    return Scale(t, Vector3{uniform, uniform, uniform}, duration);
}

Tweens::Vec3Tween Tweens::Rotate(Transform& t, Vector3 to, float duration) {
    return OnTransform<Vector3>(t, to, duration, &ReadRotation, &WriteRotation);
}

Tweens::Vec3Tween Tweens::Jump(Transform& t, Vector3 to, float power, int numJumps, float duration,
                               bool snapping) {
    return Hopping(Move(t, to, duration), power, numJumps, snapping);
}

Tweens::Vec3Tween Tweens::LocalJump(Transform& t, Vector3 to, float power, int numJumps, float duration,
                                    bool snapping) {
    return Hopping(LocalMove(t, to, duration), power, numJumps, snapping);
}

Tweens::Vec3Tween Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato,
                                        float randomness, bool snapping, bool fadeOut) {
    // The path is drawn now from the one random source, so seeded runs shake alike.
    const int turns = std::max(1, static_cast<int>(std::lround(vibrato * duration)));
    // Vibrato is turns per second here, not per tween as in the punches: 10 over 0.5 s gives 5
    // turns, and there is at least one. The path gets a point per turn plus a zero at each end, so
    // the shake starts and ends without an offset.
    auto path = std::make_shared<std::vector<Vector3>>();
    path->push_back({});
    float angle = Random::Range(0.f, 360.f);
    for (int i = 0; i < turns; ++i) {
        // Each turn goes to roughly the opposite side: a randomness of 90 turns the angle by 90 to
        // 270 degrees, and 0 shakes along one line.
        if (i > 0) angle += 180 + Random::Range(-randomness, randomness);
        // When fading, 5 turns of strength 1 reach 1, 0.8, 0.6, 0.4 and 0.2.
        float s = fadeOut ? strength * (1 - static_cast<float>(i) / turns) : strength;
        float rad = angle * std::numbers::pi_v<float> / 180;
        path->push_back({std::cos(rad) * s, std::sin(rad) * s, 0});
    }
    path->push_back({});
    // The end value passed here isn't shown, as the mix below ignores it. Offsets are added to the
    // start value, so a delayed shake swings around where the object is when the tween starts.
    auto tween = LocalMove(t, t.localPosition, duration);
    tween->SetEase(Ease::Linear);
    tween->SetMix([path, snapping](const Vector3& a, const Vector3&, float e) {
        const auto& pts = *path;
        // 5 turns make 7 points and 6 stretches, so 0.25 gives 1.5, half-way between points 1 and
        // 2. At 1 the index is held at 5, which keeps the upper neighbour, point 6, inside the
        // path.
        float f = std::clamp(e, 0.f, 1.f) * static_cast<float>(pts.size() - 1);
        size_t i = std::min(static_cast<size_t>(f), pts.size() - 2);
        return Snap(a + Vector3::Lerp(pts[i], pts[i + 1], f - static_cast<float>(i)), snapping);
    });
    return tween;
}

Tweens::Vec3Tween Tweens::PunchScale(Transform& t, Vector3 punch, float duration, int vibrato,
                                     float elasticity) {
    // The punch is an offset from the start scale, so the mix has no use for the end value given
    // here.
    auto tween = Scale(t, t.localScale, duration);
    tween->SetEase(Ease::Linear);
    tween->SetMix([punch, vibrato, elasticity](const Vector3& a, const Vector3&, float e) {
        return a + PunchOffset(punch, e, vibrato, elasticity);
    });
    return tween;
}

Tweens::Vec3Tween Tweens::PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato,
                                        float elasticity) {
    auto tween = LocalMove(t, t.localPosition, duration);
    // A linear ease keeps the swings evenly spaced in time.
    tween->SetEase(Ease::Linear);
    tween->SetMix([punch, vibrato, elasticity](const Vector3& a, const Vector3&, float e) {
        return a + PunchOffset(punch, e, vibrato, elasticity);
    });
    return tween;
}

Tweens::ColorTween Tweens::ColorTo(const ColorTarget& target, Color to, float duration) {
    return Make<Color>(target.get, target.set, to, duration, target.life, target.key, target.key != nullptr);
}

Tweens::ColorTween Tweens::ColorTo(SpriteRenderer& renderer, Color to, float duration) {
    return ColorTo(ColorOf(renderer), to, duration);
}

Tweens::FloatTween Tweens::Fade(const ColorTarget& target, float alpha, float duration) {
    return Make<float>([get = target.get]() { return get().a; },
                       [get = target.get, set = target.set](const float& a) {
                           // The colour is read again for each write, so only alpha is replaced
                           // and changes made meanwhile to red, green and blue stay.
                           Color c = get();
                           c.a = a;
                           set(c);
                       },
                       alpha, duration, target.life, target.key, target.key != nullptr);
}

Tweens::FloatTween Tweens::Fade(SpriteRenderer& renderer, float alpha, float duration) {
    return Fade(ColorOf(renderer), alpha, duration);
}

Tweens::FloatTween Tweens::Fill(const FloatTarget& target, float amount, float duration) {
    return Float(target, amount, duration);
}

Tweens::FloatTween Tweens::Float(const FloatTarget& target, float to, float duration) {
    return Make<float>(target.get, target.set, to, duration, target.life, target.key, target.key != nullptr);
}

Tweens::FloatTween Tweens::Float(std::function<float()> get, std::function<void(float)> set, float to,
                                 float duration) {
    // Nothing is linked, so KillTarget can't find this tween and it goes on when whatever the
    // functions touch is destroyed. The caller has to kill it before then or pass functions that
    // can cope.
    return Make<float>(
        std::move(get), [set = std::move(set)](const float& v) { set(v); }, to, duration, {}, nullptr, false);
}

std::shared_ptr<Sequence> Tweens::NewSequence() {
    auto seq = std::make_shared<Sequence>();
    // The manager steps the sequence itself, while tweens nested in it drop out of the manager's
    // list.
    TweenManager::Add(seq);
    return seq;
}

ColorTarget Tweens::ColorOf(SpriteRenderer& renderer) {
    // The renderer is the key, not its scene object, so KillTarget on the object leaves colour
    // tweens running.
    return ColorTarget::Field(&renderer, &SpriteRenderer::color);
}

} // namespace eng
