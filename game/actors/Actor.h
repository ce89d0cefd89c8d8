#pragma once

#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/common/SharedEnums.h"

namespace eng {
class Animator;
class Rigidbody2D;
class SpriteRenderer;
} // namespace eng

class MyShadow;

// The base of hero and enemies: a body on the street whose y doubles as depth, a
// facing, short tweened steps, the flinch of ordinary hits, the two-bounce knock-down of
// heavy hits, a ground shadow, draw order among close actors and the hit blocks.
class Actor : public eng::Component {
public:
    ~Actor() override = default;

    eng::Transform* mTransform = nullptr;
    eng::Ref<eng::Rigidbody2D> _body2D;
    eng::Ref<eng::Animator> _animator;
    eng::Ref<MyShadow> myshadow;
    eng::Ref<eng::SpriteRenderer> mBodySprite;
    // Where the actor left the ground; its y is the landing line of the whole knock-down.
    eng::Vector2 orignalPos;
    float flyMaxHeight = 0;
    // Ground contacts in the current knock-down: 0 first flight, 1 bounce, 2 landed.
    int _fallCount = 0;
    // Scaled time of the knock-off, for the launch's deadline.
    float flyBeginTime = 0;
    ActorDriction driction = ActorDriction::Right;
    ActorFlyState flyState = ActorFlyState::Ground;
    eng::Vector2 moveSpeed{4, 2};
    eng::Vector2 flySpeed{1, 8};
    eng::Vector2 OrigFlySpeed{1, 8};
    float startFlyMaxHeight = 1;
    float secondFlyMaxHeight = 0.5f;
    float gravityScale = 3;
    bool isDead = false;
    bool canControl = true;
    bool canDriction = true;
    bool canDamage = true;
    bool isEndure = false;
    bool isInvicible = false;
    eng::Color myOrignalColor = eng::Color::White();

    void Awake() override;
    void Start() override;
    void OnDestroy() override {}
    void Update() override;

    virtual void OnTakeDamage(eng::SceneObject* attacker, int val);
    virtual void OnTakeBigDamage(eng::SceneObject* attacker, int val);
    virtual void FlyOnStart() {}
    virtual void FlyOnMaxHeight() {}
    virtual void FlyOnFall() {}
    virtual void FlyOnEnd() {}
    virtual void OnDead();

    void TakeDamage(eng::SceneObject* attcker, int val);
    void TakeBigDamage(eng::SceneObject* attacker, int val);

    // Animation hooks.
    void SetMove(float dis);
    void StopMove();
    void MoveForward(float dis);
    void MoveBackward(float dis);
    void SetDontDamage() { canDamage = false; }
    void SetCanDamage() { canDamage = true; }

    void SetEndureTween(int endureCount);
    bool IsCurrentAnimaName(std::string_view _name) const;
    bool IsCurrentAnimaTag(std::string_view _tag) const;
    bool IsCurrentActorState(ActorAnimaState state) const;
    float GetCurrentAnimaNormaliziedTime() const;

    static std::string_view TagOf(ActorAnimaState state);

protected:
    void FlyBackword();
    void GetUp();
    void SetDriction(ActorDriction d);
    void LookAt(eng::Vector3 pos);
    void LookAt(eng::Vector2 pos);
    void SetMyPos(eng::Vector3 pos);
    void PlayDamageTween(float dis);
    // The "hit" line of the events file, once a hit has been taken.
    void RecordHit(eng::SceneObject* attacker, int val, bool heavy, int hp) const;

private:
    void AirStep();
    bool Rising() const;
    void LimitPosition();
    void CheckDrawOrder();
    void LaunchFirstFlight();
    void LaunchBounce();
    void Land();
    void ReturnToIdle();
    void SetFallCount(int count);
    void StepBy(float dx);
};
