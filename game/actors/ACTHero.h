#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/actors/Actor.h"

namespace eng {
class Joystick;
}

class ACTHeroData;
class ACTHeroSound;

// The player's actor: reads the stick or the keyboard while a fight runs, walks the
// ground band unless a barrel blocks the way, turns hits into health loss through its
// vitals, and carries its own death and revival.
class ACTHero : public Actor {
public:
    // For the play scene's manager: a hero has started (it hands over the stick and the
    // revive), has gone, or has died.
    static eng::Event<ACTHero&>& onStarted();
    static eng::Event<ACTHero&>& onGone();
    static eng::Event<ACTHero&>& onDead();

    float axis_h = 0;
    float axis_v = 0;
    float axis_h_offset = 0.1f;
    float axis_v_offset = 0.5f;
    // The stick must pass these before the hero moves along that axis.
    float joyoffsetSpeed_X = 0.2f;
    float joyoffsetSpeed_Y = 0.2f;
    eng::Vector3 rightHitPos{0.5f, 0.15f, 0};
    eng::Vector3 leftHitPos{-0.5f, 0.15f, 0};
    eng::Vector3 upHitPos{0, 0.28f, 0};
    eng::Ref<eng::Joystick> myJoystick;
    // Physics layer mask of "Casks".
    uint32_t casksLayer = 0;
    eng::Ref<ACTHeroData> heroData;
    eng::Ref<ACTHeroSound> heroSound;

    eng::Animator* animator() const { return _animator.get(); }
    eng::Rigidbody2D* body2D() const { return _body2D.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnTakeDamage(eng::SceneObject* attacker, int val) override;
    void OnTakeBigDamage(eng::SceneObject* attacker, int val) override;
    void FlyOnMaxHeight() override;

    void GoDead();
    void Relive();

private:
    // The vitals ran out of health.
    void OnHealthGone();
    void InputStep();
    void MoveStep();
    bool Blocked(eng::Vector3 offset, eng::Vector2 direction, float length) const;
};
