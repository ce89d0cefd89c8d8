/*
 * Drives the hero from input to movement and from hits to death. In each frame of a running fight
 * the input step picks stick or keyboard axes, sets the run flag and walks by direct translation,
 * with short rays stopping it at casks. Hits cost health in the vitals, whose onDied event leads
 * back to GoDead; that launches the body and raises onDead, and Relive undoes it.
 */
#include "game/actors/ACTHero.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/EventLog.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Joystick.h"
#include "game/actors/ACTHeroData.h"
#include "game/actors/ACTHeroSound.h"
#include "game/actors/FightGate.h"
#include "game/common/Constant.h"
#include "game/common/GameSetting.h"
#include "game/common/Tags.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/MainCamera.h"

namespace {
const auto registration = eng::Register<ACTHero>("ACTHero")
                              .Base<Actor>()
                              .Field("joyoffsetSpeed_X", &ACTHero::joyoffsetSpeed_X)
                              .Field("joyoffsetSpeed_Y", &ACTHero::joyoffsetSpeed_Y)
                              .Field("rightHitPos", &ACTHero::rightHitPos)
                              .Field("leftHitPos", &ACTHero::leftHitPos)
                              .Field("upHitPos", &ACTHero::upHitPos)
                              .Op("GoDead", &ACTHero::GoDead)
                              .Op("Relive", &ACTHero::Relive);

constexpr float kInputThreshold = 0.1f;
constexpr float kSideProbe = 0.1f;
constexpr float kUpDownProbe = 0.3f;
constexpr float kReliveY = -1.45f;

const std::vector<std::string>& StepSounds() {
    static const std::vector<std::string> names{"Step_001", "Step_002", "Step_003", "Step_004", "Step_005"};
    return names;
}
} // namespace

eng::Event<ACTHero&>& ACTHero::onStarted() {
    static eng::Event<ACTHero&> event;
    return event;
}

eng::Event<ACTHero&>& ACTHero::onGone() {
    static eng::Event<ACTHero&> event;
    return event;
}

eng::Event<ACTHero&>& ACTHero::onDead() {
    static eng::Event<ACTHero&> event;
    return event;
}

void ACTHero::Awake() {
    Actor::Awake();
    casksLayer = eng::Layers::GetMask({Tags::Casks});
    heroData = GetComponent<ACTHeroData>();
    heroSound = GetComponent<ACTHeroSound>();
    if (heroData) heroData->onDied.Add(this, &ACTHero::OnHealthGone);
}

void ACTHero::Start() {
    flyMaxHeight = startFlyMaxHeight;
    OrigFlySpeed = flySpeed;
    // Raised before the search, so a listener that hands over a stick keeps its choice; the world
    // is searched only if none was set.
    onStarted().Raise(*this);
    if (!myJoystick) myJoystick = eng::World::Get().FindObjectOfType<eng::Joystick>();
}

void ACTHero::OnDestroy() {
    Actor::OnDestroy();
    if (heroData) heroData->onDied.Remove(this, &ACTHero::OnHealthGone);
    onGone().Raise(*this);
}

void ACTHero::OnHealthGone() {
    // A blow on a hero already down must not kill it again.
    if (!isDead) GoDead();
}

void ACTHero::Update() {
    Actor::Update();
    // When the fight stops, the run flag is cleared, or the hero would go on running on the spot.
    if (FightGate::Runs())
        InputStep();
    else if (_animator)
        _animator->SetBool("run", false);
}

void ACTHero::InputStep() {
    if (!canControl) return;
    if (MainCamera* camera = MainCamera::share()) {
        if (IsCurrentAnimaTag("idle"))
            camera->SetNearSize(1);
        else
            camera->SetFarSize(0.5f);
    }
    if (!FightGate::Open()) {
        // A paused fight: the held keys neither walk nor turn the hero.
        axis_h = axis_v = 0;
    } else if (myJoystick && (myJoystick->Horizontal() != 0 || myJoystick->Vertical() != 0)) {
        // Any non-zero stick axis makes the stick supply both, so the keyboard is not mixed in
        // during that frame.
        axis_h = myJoystick->Horizontal();
        axis_v = myJoystick->Vertical();
    } else {
        axis_h = eng::Input::GetAxis(Constant::Horizontal);
        axis_v = eng::Input::GetAxis(Constant::Vertical);
    }
    // This threshold is lower than the default walking offsets of 0.2: a sideways push of 0.15
    // turns the hero and sets the run flag but moves it nowhere.
    if (std::fabs(axis_h) > kInputThreshold || std::fabs(axis_v) > kInputThreshold) {
        MoveStep();
        if (_animator) _animator->SetBool("run", true);
    } else {
        if (_animator) _animator->SetBool("run", false);
        // Waiting for an idle clip keeps StopMove out of attack clips, which can set a velocity of
        // their own.
        if (IsCurrentAnimaTag("idle")) StopMove();
    }
}

bool ACTHero::Blocked(eng::Vector3 offset, eng::Vector2 direction, float length) const {
    // The ray starts at the hero's position plus the offset and tests the casks layer alone, so
    // other colliders do not stop a walk.
    const eng::Vector3 p = mTransform->position();
    return static_cast<bool>(
        eng::Physics2D::Raycast({p.x + offset.x, p.y + offset.y}, direction, length, casksLayer));
}

void ACTHero::MoveStep() {
    // Turning works in every state, attacks included; walking only once "run" plays.
    SetDriction(axis_h > 0 ? ActorDriction::Right : ActorDriction::Left);
    if (!IsCurrentAnimaTag("run")) return;
    const float dt = eng::Time::deltaTime();
    // The two axes are tested apart, so a barrel ahead still lets the hero slide up or down. The
    // tilt only opens the step: 0.3 and 1 both move dt * moveSpeed.x.
    if (axis_h > joyoffsetSpeed_X) {
        if (!Blocked(rightHitPos, {1, 0}, kSideProbe)) mTransform->Translate({dt * moveSpeed.x, 0, 0});
    } else if (axis_h < -joyoffsetSpeed_X) {
        if (!Blocked(leftHitPos, {-1, 0}, kSideProbe)) mTransform->Translate({-dt * moveSpeed.x, 0, 0});
    }
    if (axis_v > joyoffsetSpeed_Y) {
        // Up and down share one start point. With the default height of 0.28 and a probe of 0.3,
        // the ray spans 0.28 to 0.58 going up and 0.28 to -0.02 going down, just past the hero's
        // origin.
        if (!Blocked(upHitPos, {0, 1}, kUpDownProbe)) mTransform->Translate({0, dt * moveSpeed.y, 0});
    } else if (axis_v < -joyoffsetSpeed_Y) {
        if (!Blocked(upHitPos, {0, -1}, kUpDownProbe)) mTransform->Translate({0, -dt * moveSpeed.y, 0});
    }
    // Asked every walking frame; only a free source takes it, so steps run back to back.
    if (AudioManager* audio = AudioManager::share()) audio->PlayRandSound(StepSounds(), false);
}

void ACTHero::OnTakeDamage(eng::SceneObject* attacker, int val) {
    // Health is taken first, so that the record carries what is left after the blow.
    if (heroData) heroData->CostHP(val);
    RecordHit(attacker, val, false, heroData ? heroData->GetHP() : 0);
    if (AudioManager* audio = AudioManager::share()) audio->PlaySound("damage", true);
}

void ACTHero::OnTakeBigDamage(eng::SceneObject* attacker, int val) {
    Actor::OnTakeBigDamage(attacker, val);
    if (heroData) heroData->CostHP(val);
    RecordHit(attacker, val, true, heroData ? heroData->GetHP() : 0);
    // Even a hero that survives the blow cries out.
    if (AudioManager* audio = AudioManager::share()) audio->PlaySound("dead", true);
}

void ACTHero::FlyOnMaxHeight() {
    if (isDead && _fallCount == 0)
        if (MainCamera* camera = MainCamera::share()) camera->SlowMotion(0.2f, 0.2f);
}

void ACTHero::GoDead() {
    // Set before the launch and the event, because OnHealthGone and FlyOnMaxHeight both read it: a
    // second report of lost health is ignored, and the peak of the flight gets its slow motion.
    isDead = true;
    if (_animator) _animator->SetTrigger("bigDamage");
    FlyBackword();
    eng::EventLog::Record("hero_dead");
    onDead().Raise(*this);
}

void ACTHero::Relive() {
    // The hero comes back at the left point the camera reports, or at its own x without a camera.
    // Clearing isDead below lets the next loss of all health kill it again.
    const float left =
        MainCamera::share() ? MainCamera::share()->currentPosLeftPointX() : mTransform->position().x;
    mTransform->SetPosition({left, kReliveY, 0});
    isDead = false;
    GetUp();
    if (heroData) heroData->Relive();
    if (myJoystick) myJoystick->SetEnable(true);
    eng::EventLog::Record("revive");
}
