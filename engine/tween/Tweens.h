#pragma once

#include <functional>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/ValueTween.h"

namespace eng {

class SpriteRenderer;

// Makes tweens and hands them to the TweenManager; they play at once. Transform tweens
// are linked to the transform's object, component tweens to their component, so that
// TweenManager::KillTarget(object or component) finds them and a destroyed target ends
// them silently.
class Tweens {
public:
    using Vec3Tween = std::shared_ptr<ValueTween<Vector3>>;
    using FloatTween = std::shared_ptr<ValueTween<float>>;
    using ColorTween = std::shared_ptr<ValueTween<Color>>;

    // Snapping rounds every written coordinate to whole units (UI pixels).
    static Vec3Tween Move(Transform& t, Vector3 to, float duration, bool snapping = false);
    static Vec3Tween LocalMove(Transform& t, Vector3 to, float duration, bool snapping = false);
    static FloatTween MoveX(Transform& t, float to, float duration, bool snapping = false);
    static FloatTween MoveY(Transform& t, float to, float duration, bool snapping = false);
    static FloatTween LocalMoveX(Transform& t, float to, float duration, bool snapping = false);
    static FloatTween LocalMoveY(Transform& t, float to, float duration, bool snapping = false);
    static Vec3Tween Scale(Transform& t, Vector3 to, float duration);
    static Vec3Tween Scale(Transform& t, float uniform, float duration);
    // Local Euler angles in degrees.
    static Vec3Tween Rotate(Transform& t, Vector3 to, float duration);

    // Hops toward `to` in numJumps arcs of `power` units of height (world or local).
    static Vec3Tween Jump(Transform& t, Vector3 to, float power, int numJumps, float duration,
                          bool snapping = false);
    static Vec3Tween LocalJump(Transform& t, Vector3 to, float power, int numJumps, float duration,
                               bool snapping = false);
    // Shakes the local position in x and y and returns it where it was. About vibrato
    // changes of direction per second, each within `randomness` degrees of turning
    // straight back, fading from `strength` units.
    static Vec3Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                                   float randomness = 90, bool snapping = false, bool fadeOut = true);
    // Kicks the local scale or position by `punch` and springs back to it. Elasticity
    // 0..1: how far the springing swings past the start.
    static Vec3Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                                float elasticity = 1);
    static Vec3Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                                   float elasticity = 1);

    static ColorTween ColorTo(const ColorTarget& target, Color to, float duration);
    static ColorTween ColorTo(SpriteRenderer& renderer, Color to, float duration);
    static FloatTween Fade(const ColorTarget& target, float alpha, float duration);
    static FloatTween Fade(SpriteRenderer& renderer, float alpha, float duration);
    static FloatTween Fill(const FloatTarget& target, float amount, float duration);

    // Any float; linked when the target names a life token.
    static FloatTween Float(const FloatTarget& target, float to, float duration);
    static FloatTween Float(std::function<float()> get, std::function<void(float)> set, float to,
                            float duration);

    static std::shared_ptr<Sequence> NewSequence();

    static ColorTarget ColorOf(SpriteRenderer& renderer);
};

} // namespace eng
