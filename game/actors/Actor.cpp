/*
 * Runs the body shared by the fighters: taking hits, being knocked down, staying inside the street
 * and facing or stepping about. A light hit plays a short flinch, while a heavy one starts a
 * flight that AirStep carries on frame by frame: wait for the pose, rise, fall, bounce once, fall
 * again, then get up or stay dead. flyState says which part of the flight is running and
 * _fallCount how many landings it has had. canDamage closes the actor to hits during the flinch,
 * the bounce and death, so each path that clears it relies on a later step to set it again. The On
 * and FlyOn hooks are called at fixed points of these sequences.
 */
#include "game/actors/Actor.h"

#include "engine/anim/Animator.h"
#include "engine/core/EventLog.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/actors/CharacterManager.h"
#include "game/actors/MyShadow.h"
#include "game/actors/StreetSpan.h"
#include "game/common/GameSetting.h"
#include "game/presentation/MainCamera.h"

namespace {
const auto registration = eng::Register<Actor>("Actor")
                              .Field("moveSpeed", &Actor::moveSpeed)
                              .Field("flySpeed", &Actor::flySpeed)
                              .Field("startFlyMaxHeight", &Actor::startFlyMaxHeight)
                              .Field("secondFlyMaxHeight", &Actor::secondFlyMaxHeight)
                              .Field("gravityScale", &Actor::gravityScale)
                              .Field("isInvicible", &Actor::isInvicible)
                              .Op("SetMove", &Actor::SetMove)
                              .Op("StopMove", &Actor::StopMove)
                              .Op("MoveForward", &Actor::MoveForward)
                              .Op("MoveBackward", &Actor::MoveBackward)
                              .Op("SetDontDamage", &Actor::SetDontDamage)
                              .Op("SetCanDamage", &Actor::SetCanDamage)
                              .Op("SetEndureTween", &Actor::SetEndureTween);

constexpr float kStepTime = 0.2f;
constexpr float kFlinchDistance = 0.6f;
constexpr float kShove = 0.2f;
constexpr float kCloseActor = 1.0f;
// The longest wait in the air for the animator to take up the knock-down.
constexpr float kLaunchWait = 0.25f;
} // namespace

void Actor::Awake() {
    mTransform = &transform();
    _body2D = GetComponent<eng::Rigidbody2D>();
    _animator = GetComponent<eng::Animator>();
    if (eng::Transform* s = mTransform->Find("shadow")) myshadow = s->gameObject().GetComponent<MyShadow>();
    if (eng::Transform* b = mTransform->Find("body")) {
        mBodySprite = b->gameObject().GetComponent<eng::SpriteRenderer>();
        // The untinted colour, which SetEndureTween puts back when its flashing ends.
        if (mBodySprite) myOrignalColor = mBodySprite->color;
    }
}

void Actor::Start() {
    flyMaxHeight = startFlyMaxHeight;
    // FlyBackword restores flySpeed from this copy whenever a knock-down starts from the ground.
    OrigFlySpeed = flySpeed;
}

void Actor::Update() {
    // The flight moves first, so an actor that lands in this frame is already held on the band by
    // LimitPosition in the same frame.
    AirStep();
    LimitPosition();
    CheckDrawOrder();
}

// These strings have to match the tags set on the animator's states; IsCurrentActorState compares
// against them, and a mismatch makes its test fail silently.
std::string_view Actor::TagOf(ActorAnimaState state) {
    switch (state) {
    case ActorAnimaState::Idle:
        return "idle";
    case ActorAnimaState::Run:
        return "run";
    case ActorAnimaState::Attack:
        return "atk";
    case ActorAnimaState::Skill:
        return "skill";
    case ActorAnimaState::Damage:
        return "damage";
    case ActorAnimaState::BigDamage:
        return "bigDamage";
    case ActorAnimaState::Dodge:
        return "dodge";
    }
    return {};
}

bool Actor::IsCurrentAnimaName(std::string_view _name) const {
    return _animator && _animator->IsName(_name);
}

bool Actor::IsCurrentAnimaTag(std::string_view _tag) const {
    return _animator && _animator->IsTag(_tag);
}

bool Actor::IsCurrentActorState(ActorAnimaState state) const {
    return IsCurrentAnimaTag(TagOf(state));
}

float Actor::GetCurrentAnimaNormaliziedTime() const {
    return _animator ? _animator->NormalizedTime() : 0.0f;
}

// ---- hits ----

void Actor::TakeDamage(eng::SceneObject* attcker, int val) {
    // Covers the flinch too: further hits during its 0.2 seconds are dropped whole, damage
    // included.
    if (!canDamage) return;
    // Turning to the attacker comes first because the flinch, the shove and the throw all push
    // against the facing.
    if (attcker) LookAt(attcker->transform().position());
    if (IsCurrentActorState(ActorAnimaState::BigDamage)) {
        // Still in the first flight: the blow juggles it; later it lands in vain.
        if (_fallCount == 0) TakeBigDamage(attcker, val);
        return;
    }
    OnTakeDamage(attcker, val);
    // A blow that killed has launched the actor: the flight replaces the flinch.
    if (flyState != ActorFlyState::Ground) return;
    // In the middle of a blow or a skill the damage counts but the clip is not interrupted, and
    // canDamage stays set, so the next hit can land at once.
    if (!IsCurrentActorState(ActorAnimaState::Skill) && !IsCurrentActorState(ActorAnimaState::Attack))
        PlayDamageTween(kFlinchDistance);
}

void Actor::TakeBigDamage(eng::SceneObject* attacker, int val) {
    if (!canDamage || !_animator) return;
    if (attacker) LookAt(attacker->transform().position());
    OnTakeBigDamage(attacker, val);
}

void Actor::OnTakeDamage(eng::SceneObject* /*attacker*/, int /*val*/) {}

void Actor::OnTakeBigDamage(eng::SceneObject* /*attacker*/, int /*val*/) {
    if (mTransform) {
        eng::Vector3 p = mTransform->position();
        // A small push away from the attacker before the flight: facing right at x 3.0, the actor
        // goes to 2.8.
        p.x += kShove * static_cast<float>(-ToSign(driction));
        mTransform->SetPosition(p);
    }
    FlyBackword();
}

void Actor::OnDead() {
    canDamage = false;
    // Keeps the animator from leaving the lying pose; GetUp is the one that sets this flag.
    if (_animator) _animator->SetBool("getUp", false);
}

void Actor::RecordHit(eng::SceneObject* attacker, int val, bool heavy, int hp) const {
    // A skill effect strikes for the fighter that carries it: the line names that fighter,
    // and the effect itself under "by".
    eng::SceneObject* fighter = attacker;
    // Climbs from the striking object to the nearest parent that has an Actor. If there is none,
    // the striking object itself is named.
    while (fighter && !fighter->GetComponent<Actor>())
        fighter = fighter->parent();
    if (!fighter) fighter = attacker;
    const std::string name = fighter ? fighter->name : std::string();
    // A null attacker also ends here, with an empty name, so attacker can be dereferenced in the
    // second record.
    if (fighter == attacker) {
        eng::EventLog::Record("hit", {{"target", gameObject().name},
                                      {"attacker", name},
                                      {"damage", val},
                                      {"heavy", heavy},
                                      {"hp", hp}});
        return;
    }
    eng::EventLog::Record("hit", {{"target", gameObject().name},
                                  {"attacker", name},
                                  {"by", attacker->name},
                                  {"damage", val},
                                  {"heavy", heavy},
                                  {"hp", hp}});
}

void Actor::PlayDamageTween(float dis) {
    if (!_animator) return;
    _animator->SetTrigger("damage");
    // The actor may be destroyed before the tween ends, so the callback holds a Ref and tests it
    // instead of using this.
    eng::Ref<Actor> self(this);
    eng::Tweens::LocalMoveX(
        *mTransform, mTransform->localPosition.x - static_cast<float>(ToSign(driction)) * dis, kStepTime)
        ->OnComplete([self] {
            // Knocked off meanwhile, the knock-down owns the body: stopping it on its way
            // up would hold it in the air for good.
            if (!self || self->flyState != ActorFlyState::Ground) return;
            // The pose can already be the knock-down while flyState is still Ground; resetting the
            // animator then would break into it.
            if (!self->IsCurrentActorState(ActorAnimaState::BigDamage)) {
                self->ReturnToIdle();
                self->StopMove();
            }
            // Ends the protection set below. When the callback leaves early because of a
            // knock-down, GetUp restores canDamage instead.
            if (!self->isDead) self->canDamage = true;
        });
    canDamage = false;
}

void Actor::ReturnToIdle() {
    if (!_animator) return;
    _animator->SetInteger("atk", 0);
    _animator->SetInteger("skill", 0);
    _animator->SetBool("run", false);
    // A trigger stays set until it is used, so a leftover one would throw the actor into the
    // knock-down pose later.
    _animator->ResetTrigger("bigDamage");
}

// ---- knock-down ----

void Actor::SetFallCount(int count) {
    _fallCount = count;
    if (_animator) _animator->SetInteger("fallCount", count);
}

void Actor::FlyBackword() {
    // Starting again from 0 gives a juggled actor its full course once more: flight, bounce, then
    // getting up.
    SetFallCount(0);
    FlyOnStart();
    canControl = false;
    // A flinch asked for just before must not pull the body out of the knock-down.
    if (_animator) _animator->ResetTrigger("damage");
    flyBeginTime = eng::Time::time();
    if (flyState == ActorFlyState::Ground) {
        const eng::Vector3 p = mTransform->position();
        // The landing line for the whole knock-down. It is taken only on the ground, since a
        // height read in mid-air would make the actor land above the street.
        orignalPos = {p.x, p.y};
        if (myshadow) {
            const eng::Vector3 s = myshadow->transform().position();
            myshadow->SetOrignalPos({s.x, s.y});
        }
        // Drops a speed changed during an earlier knock-down, or by FlyOnStart just above.
        flySpeed = OrigFlySpeed;
    }
    // From the air the old landing line stays.
    flyState = ActorFlyState::FlyBegin;
}

// Undoes what the knock-down switched off: control, being hittable and the flight height that
// LaunchBounce replaced.
void Actor::GetUp() {
    flyMaxHeight = startFlyMaxHeight;
    if (_animator) {
        _animator->SetBool("getUp", true);
        _animator->ResetTrigger("bigDamage");
    }
    canControl = true;
    canDamage = true;
}

void Actor::LaunchFirstFlight() {
    flyState = ActorFlyState::FlyBegin;
    if (_body2D) {
        // No gravity on the way up: the body rises at a steady speed until AirStep sees it reach
        // flyMaxHeight.
        _body2D->gravityScale = 0;
        _body2D->SetVelocity({flySpeed.x * static_cast<float>(-ToSign(driction)), flySpeed.y});
    }
    flyMaxHeight = startFlyMaxHeight;
    // Starts from the landing line, so a juggled body is set back down to it before rising again.
    mTransform->SetPosition({mTransform->position().x, orignalPos.y, 0});
}

void Actor::LaunchBounce() {
    flyState = ActorFlyState::Fly;
    if (_body2D) {
        // Unlike the first flight, the bounce rises under half gravity, so it may run out of
        // upward speed before it reaches secondFlyMaxHeight. The Rising test in AirStep covers
        // that case.
        _body2D->gravityScale = gravityScale * 0.5f;
        _body2D->SetVelocity({flySpeed.x * static_cast<float>(-ToSign(driction)), flySpeed.y});
    }
    flyMaxHeight = secondFlyMaxHeight;
    mTransform->SetPosition({mTransform->position().x, orignalPos.y, 0});
}

// Called on each touch of the landing line. The first touch turns into the bounce, the second ends
// the knock-down.
void Actor::Land() {
    if (myshadow) myshadow->ResetPos();
    // A falling body usually passes the line within a frame; this puts it back exactly on it.
    mTransform->SetPosition({mTransform->position().x, orignalPos.y, 0});
    if (_body2D) {
        // Must come before LaunchBounce, which gives the body its new speed and gravity.
        _body2D->SetVelocity({0, 0});
        _body2D->gravityScale = 0;
    }
    if (_fallCount == 0) {
        SetFallCount(1);
        LaunchBounce();
        // A bouncing actor cannot be hit until it gets up.
        canDamage = false;
    } else if (_fallCount == 1) {
        SetFallCount(2);
        flyState = ActorFlyState::Ground;
        // isDead is looked at only now, so an actor killed by the blow still flies and bounces
        // before it stays down.
        if (isDead)
            OnDead();
        else
            GetUp();
        FlyOnEnd();
    }
}

void Actor::AirStep() {
    switch (flyState) {
    case ActorFlyState::Ground:
        break;
    case ActorFlyState::FlyBegin:
        // Asked for again each frame until the pose is taken up; GetUp clears a request left over.
        if (_animator) _animator->SetTrigger("bigDamage");
        // The throw waits for the knock-down pose, but not for ever.
        if (IsCurrentAnimaTag("bigDamage") || eng::Time::time() - flyBeginTime >= kLaunchWait) {
            LaunchFirstFlight();
            // LaunchFirstFlight leaves the state at FlyBegin; without this line the throw would
            // start over on the next frame.
            flyState = ActorFlyState::Fly;
        }
        break;
    case ActorFlyState::Fly:
        if (myshadow) myshadow->SetPosOnFly(mTransform->position().x);
        // The top, or a body that no longer rises: either way it comes down.
        if (mTransform->position().y >= orignalPos.y + flyMaxHeight || !Rising()) {
            // The upward speed is kept: gravity turns it.
            if (_body2D) _body2D->gravityScale = gravityScale;
            flyState = ActorFlyState::Fall;
            FlyOnMaxHeight();
        }
        break;
    case ActorFlyState::Fall:
        // A body without gravity would never come down to the landing line, and the actor would
        // stay in the air without control.
        if (_body2D && _body2D->gravityScale <= 0) _body2D->gravityScale = gravityScale;
        FlyOnFall();
        if (myshadow) myshadow->SetPosOnFly(mTransform->position().x);
        if (mTransform->position().y <= orignalPos.y) Land();
        break;
    }
}

// Without a body there is no speed to read, so height alone ends the rise.
bool Actor::Rising() const {
    return !_body2D || _body2D->velocity().y > 0;
}

// ---- every frame ----

void Actor::LimitPosition() {
    eng::Vector3 p = mTransform->position();
    // The street's ends hold in the air as well, so a throw cannot carry anyone past them. With no
    // StreetSpan, x is not limited.
    if (const StreetSpan* street = StreetSpan::share()) {
        if (p.x <= street->mapStartPos.x)
            mTransform->SetPosition({street->mapStartPos.x, p.y, 0});
        else if (p.x >= street->mapEndPos.x)
            mTransform->SetPosition({street->mapEndPos.x, p.y, 0});
    }
    // Only a standing actor is held on the band.
    if (flyState != ActorFlyState::Ground) return;
    // Read again because x may just have been clamped; writing the old p back would undo that.
    p = mTransform->position();
    if (p.y >= GameSetting::UpPosY)
        mTransform->SetPosition({p.x, GameSetting::UpPosY, p.z});
    else if (p.y <= GameSetting::BottomPosY)
        mTransform->SetPosition({p.x, GameSetting::BottomPosY, p.z});
}

// The first other actor in the list closer than 1.0 decides the order alone; the rest are not
// looked at. Actors off camera keep the order they had.
void Actor::CheckDrawOrder() {
    MainCamera* camera = MainCamera::share();
    if (!camera || !camera->isCameraShot(mTransform) || !mBodySprite) return;
    CharacterManager* characters = CharacterManager::share();
    if (!characters) return;
    const eng::Vector3 me = mTransform->position();
    for (const eng::Ref<Actor>& entry : characters->GetActorLsit()) {
        Actor* other = entry.get();
        if (!other || other == this || !other->mBodySprite) continue;
        const eng::Vector3 o = other->mTransform->position();
        if (eng::Vector2::Distance({me.x, me.y}, {o.x, o.y}) >= kCloseActor) continue;
        // Whoever stands lower on the street is drawn in front. If the other is lower and has
        // order 5, this one takes 4; if it is higher, 6. At equal y the order stays as it is.
        if (o.y < me.y)
            mBodySprite->sortingOrder = other->mBodySprite->sortingOrder - 1;
        else if (o.y > me.y)
            mBodySprite->sortingOrder = other->mBodySprite->sortingOrder + 1;
        return;
    }
}

// ---- facing and steps ----

void Actor::SetDriction(ActorDriction d) {
    // While canDriction is off the facing is locked, and LookAt has no effect either.
    if (!canDriction) return;
    driction = d;
    // The negative x scale mirrors the whole object, its children included. It also sets the scale
    // back to 1 in size.
    if (mTransform) mTransform->localScale = {static_cast<float>(ToSign(d)), 1, 1};
}

void Actor::LookAt(eng::Vector3 pos) {
    if (!mTransform) return;
    // A target at exactly the same x counts as being on the left.
    SetDriction(pos.x > mTransform->position().x ? ActorDriction::Right : ActorDriction::Left);
}

void Actor::LookAt(eng::Vector2 pos) {
    LookAt(eng::Vector3(pos.x, pos.y, 0));
}

void Actor::SetMyPos(eng::Vector3 pos) {
    mTransform->SetPosition(pos);
}

void Actor::SetMove(float dis) {
    // Here dis is a speed, not a distance: the body keeps going until StopMove or another velocity
    // replaces it. Any vertical speed is cleared.
    if (_body2D) _body2D->SetVelocity({static_cast<float>(ToSign(driction)) * dis, 0});
}

void Actor::StopMove() {
    if (_body2D) _body2D->SetVelocity({0, 0});
}

// Unlike SetMove, this covers a fixed distance in 0.2 seconds and then ends by itself; it moves
// the transform and leaves the body's velocity alone.
void Actor::StepBy(float dx) {
    eng::Tweens::LocalMoveX(*mTransform, mTransform->localPosition.x + dx, kStepTime);
}

void Actor::MoveForward(float dis) {
    StepBy(static_cast<float>(ToSign(driction)) * dis);
}

void Actor::MoveBackward(float dis) {
    // Steps back without turning: facing right, a dis of 0.5 moves the actor 0.5 to the left.
    StepBy(-static_cast<float>(ToSign(driction)) * dis);
}

void Actor::SetEndureTween(int endureCount) {
    if (!mBodySprite) return;
    // Set for just as long as the flashing runs; the callback clears it.
    isEndure = true;
    eng::Ref<Actor> self(this);
    eng::Tweens::ColorTo(*mBodySprite, eng::Color(0.5f, 0.5f, 0.5f, 1), kStepTime)
        ->SetLoops(endureCount, eng::LoopType::Yoyo)
        .OnComplete([self] {
            if (!self) return;
            self->isEndure = false;
            // A Yoyo tween with an odd number of loops ends on grey, so the saved colour is
            // written back explicitly.
            if (self->mBodySprite) self->mBodySprite->color = self->myOrignalColor;
        });
}
