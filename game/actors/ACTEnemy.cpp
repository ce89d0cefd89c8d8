/*
 * Runs one street enemy or boss from its fade-in to its death. Each frame Update hands control to
 * the challenge script, the ordinary AI or the Hard AI; these only set animator values, and the
 * walking methods move the body only while the Run animation is playing. On Hard, blows also wait
 * for a turn from the shared EnemyCrowd. Damage ends up in CostHP, which updates the bars and a
 * boss's mood and, at zero hp, starts the last fall; FlyOnEnd then pays the coins and destroys the
 * object. SetData has to come before Start, which shows its hp on the boss bar.
 */
#include "game/actors/ACTEnemy.h"
#include "game/data/SafeInt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/actors/ACTHero.h"
#include "game/actors/BarFollow.h"
#include "game/actors/BossWarn.h"
#include "game/actors/CharacterManager.h"
#include "game/actors/EnemyCrowd.h"
#include "game/actors/StreetSpan.h"
#include "game/actors/mBossBar.h"
#include "game/assets/AssetManager.h"
#include "game/common/GameDifficulty.h"
#include "game/common/GameSetting.h"
#include "game/presentation/ActorSound.h"
#include "game/presentation/MainCamera.h"
#include "game/presentation/Tips.h"

namespace {
// The names CoolDown and CallEnemy are also passed as strings to Invoke and InvokeRepeating below,
// so keep the spellings the same in both places.
const auto registration = eng::Register<ACTEnemy>("ACTEnemy")
                              .Base<Actor>()
                              .Field("isChallenge", &ACTEnemy::isChallenge)
                              .Field("enemyType", &ACTEnemy::enemyType)
                              .Field("dis_atk", &ACTEnemy::dis_atk)
                              .Field("dis_skill", &ACTEnemy::dis_skill)
                              .Field("dis_atk_y", &ACTEnemy::dis_atk_y)
                              .Field("dis_skill_y", &ACTEnemy::dis_skill_y)
                              .Field("atkCount", &ACTEnemy::atkCount)
                              .Field("skillCount", &ACTEnemy::skillCount)
                              .Field("angryValue", &ACTEnemy::angryValue)
                              .Field("anxiousValue", &ACTEnemy::anxiousValue)
                              .Field("enemyId", &ACTEnemy::enemyId)
                              .Op("SetIdle", &ACTEnemy::SetIdle)
                              .Op("SetRun", &ACTEnemy::SetRun)
                              .Op("SetAttack", &ACTEnemy::SetAttack)
                              .Op("SetSkill", &ACTEnemy::SetSkill)
                              .Op("CostHP", &ACTEnemy::CostHP)
                              .Op("CoolDown", &ACTEnemy::CoolDown)
                              .Op("CallEnemy", &ACTEnemy::CallEnemy)
                              .Op("share_EventChatCompleteHandle", &ACTEnemy::share_EventChatCompleteHandle);

// Shorter than kCoolDown, so the fade-in is over before the enemy can act or be hurt.
constexpr float kAppearTime = 0.3f;
constexpr float kCoolDown = 0.5f;
constexpr float kDisAtkJitter = 0.3f;
constexpr float kSpeedJitter = 0.2f;
// A reach at or under the arrival distance of a walk could never be reached.
constexpr float kMinDisAtk = 0.15f;
// Planar distance under which a walk counts as arrived.
constexpr float kArrive = 0.1f;
constexpr float kWanderThink = 1.0f;
constexpr float kAnxiousThink = 2.0f;
constexpr float kBarTween = 0.1f;
constexpr float kChallengeNear = 2.0f;
constexpr int kBossCoins = 5;
constexpr int kReinforcementMax = 5;
const eng::Vector3 kWanderRange{3, 2, 0};
// Easy thinks this much longer between blows, Hard this much less.
constexpr float kEasyThink = 1.5f;
constexpr float kHardThink = 0.35f;
// Hard: a swing holds its turn this long before the crowd looks at the animation again.
constexpr float kSwingSettle = 0.2f;
// Hard lines up a little inside the blow's reach, so a hero's small step does not spoil it.
constexpr float kReachMargin = 0.9f;
constexpr float kSpotArrive = 0.2f;
constexpr float kGoRound = 1.2f;
constexpr float kGoRoundDepth = 0.7f;
// Moods quicken a Hard boss's thinking; anxious ones lean on their skills.
constexpr float kAngryThink = 0.8f;
constexpr float kAnxiousHardThink = 0.7f;
constexpr float kAnxiousSkill = 2.0f;

// 1 in n: an integer drawn from 0..n-1 equals 1.
bool OneIn(int n) {
    // OneIn(5) is true for one draw in five. With n = 1 the only draw is 0, so the answer is
    // false.
    return eng::Random::Range(0, n) == 1;
}

// Depth on the street is y here; z plays no part in any reach or arrival test that uses this.
float Planar(eng::Vector3 a, eng::Vector3 b) {
    return eng::Vector2::Distance({a.x, a.y}, {b.x, b.y});
}

// Unlike std::clamp this has a defined result when min is above max: the upper bound is tested
// first, so v = 4 with min 5 and max 3 gives 3.
float ClampUpperFirst(float v, float min, float max) {
    if (v >= max) return max;
    if (v <= min) return min;
    return v;
}
} // namespace

// The events are function-local statics, shared by all enemies and built on first use, so a
// subscriber may register before any enemy exists.
eng::Event<eng::Color, float>& ACTEnemy::onTintStreet() {
    static eng::Event<eng::Color, float> event;
    return event;
}

eng::Event<eng::Vector3, int>& ACTEnemy::onDropsCoin() {
    static eng::Event<eng::Vector3, int> event;
    return event;
}

eng::Event<int>& ACTEnemy::onCallsHelp() {
    static eng::Event<int> event;
    return event;
}

eng::Event<>& ACTEnemy::onHoldsFight() {
    static eng::Event<> event;
    return event;
}

eng::Event<int>& ACTEnemy::onAsksChat() {
    static eng::Event<int> event;
    return event;
}

// Raised with true only by a challenge boss in Start, but with false by every enemy in OnDestroy,
// so a listener must accept a false for an enemy it was never told about.
eng::Event<ACTEnemy&, bool>& ACTEnemy::onAwaitsChat() {
    static eng::Event<ACTEnemy&, bool> event;
    return event;
}

// Control and damage stay off from here until CoolDown. The hero is looked up before Target is
// called, because without a hero Target falls back to the enemy's own position.
void ACTEnemy::Awake() {
    Actor::Awake();
    canControl = false;
    canDamage = false;
    if (eng::SceneObject* h = eng::World::Get().Find("Hero")) hero = h->GetComponent<ACTHero>();
    deadExplosion = AssetManager::TryGetTemplate("dead_explosion");
    runTarget = Target();
    // Spreads the reach so that a group does not stop at one distance. A reach of 0.4 with a draw
    // of -0.3 would be 0.1; the floor lifts it to 0.15.
    dis_atk = std::max(kMinDisAtk, dis_atk + eng::Random::Range(-kDisAtkJitter, kDisAtkJitter));
    moveSpeed.x = eng::Random::Range(moveSpeed.x - kSpeedJitter, moveSpeed.x + kSpeedJitter);
}

void ACTEnemy::Start() {
    flyMaxHeight = startFlyMaxHeight;
    OrigFlySpeed = flySpeed;
    // The body starts invisible, and the tween at the end of Start brings it to its own colour.
    if (mBodySprite) mBodySprite->color = eng::Color::Clear();
    myBar = GetComponent<BarFollow>();
    if (enemyType == ACTEnemyType::Boss) {
        if (isChallenge) {
            onAwaitsChat().Raise(*this, true);
        } else {
            if (BossWarn* warn = BossWarn::share()) warn->ShowWarn();
            if (mBossBar* bar = mBossBar::share()) {
                // Reads mEnemyData, so the bar is only right if SetData has run by now.
                bar->ShowBar(mEnemyData.enemyId);
                bar->SetValue(mEnemyData.hp, mEnemyData.startHp);
            }
        }
    }
    if (mBodySprite) eng::Tweens::ColorTo(*mBodySprite, myOrignalColor, kAppearTime);
    const eng::Vector3 p = mTransform->position();
    AssetManager::Spawn("displayEffect", {p.x, p.y});
    Invoke("CoolDown", kCoolDown);
}

// Leaves the crowd here as well as in CostHP, because an enemy can be destroyed without dying, as
// a challenge boss is when it walks out of shot.
void ACTEnemy::OnDestroy() {
    EnemyCrowd::Street().Leave(this);
    if (myBar) myBar->DestroyThis();
    if (CharacterManager* characters = CharacterManager::share()) characters->RemoveCharacter(&gameObject());
    onAwaitsChat().Raise(*this, false);
}

void ACTEnemy::Update() {
    Actor::Update();
    // Must come before the isGame test: the challenge script clears isGame itself every frame and
    // would otherwise shut itself off.
    if (isChallenge) {
        OnBossChanllgeAI();
        return;
    }
    if (!GameSetting::isGame || !canControl) {
        SetIdle();
        if (GameSetting::isGame && GameDifficulty::IsHard()) KeepIntentWhileDown();
        return;
    }
    // Measured to last frame's runTarget, which for an ordinary enemy may be a wander point and
    // not the hero.
    dis_target = Planar(mTransform->position(), runTarget);
    if (!GameDifficulty::IsHard()) return EnemyAI();
    if (enemyType == ACTEnemyType::Boss)
        OnBossHardAI();
    else
        OnHardAI();
}

// With no hero, the enemy is its own target, which makes the distance zero; HeroDead then keeps it
// from striking.
eng::Vector3 ACTEnemy::Target() const {
    if (hero) return hero->transform().position();
    return mTransform ? mTransform->position() : eng::Vector3{};
}

bool ACTEnemy::HeroDead() const {
    return !hero || hero->isDead;
}

// A thinkTime of 2 seconds becomes 3 on Easy, stays 2 on Normal and drops to 0.7 on Hard.
float ACTEnemy::ThinkTime() const {
    switch (GameDifficulty::Current()) {
    case GameDifficulty::Level::Easy:
        return mEnemyData.thinkTime * kEasyThink;
    case GameDifficulty::Level::Hard:
        return mEnemyData.thinkTime * kHardThink;
    case GameDifficulty::Level::Normal:
        break;
    }
    return mEnemyData.thinkTime;
}

// The current hp and startHp both take the difficulty-scaled value, so bars start full and the
// mood lines scale along. startHp is a float so that hp divided by it keeps its fraction.
void ACTEnemy::SetData(const ACTEnemyData& data) {
    mEnemyData = data;
    mEnemyData.hp = GameDifficulty::Toughness(data.hp);
    hp = mEnemyData.hp;
    mEnemyData.startHp = static_cast<float>(mEnemyData.hp);
}

// 0 in atk or skill means no blow; the variants are numbered from 1.
void ACTEnemy::SetIdle() {
    if (!_animator) return;
    _animator->SetInteger("atk", 0);
    _animator->SetInteger("skill", 0);
    _animator->SetBool("run", false);
}

// Only asks for the Run animation. MoveToTarget and MoveToTargetY do nothing until the animator
// has reached that state.
void ACTEnemy::SetRun() {
    if (_animator) _animator->SetBool("run", true);
}

// The integer range leaves out its upper end, hence the + 1: an atkCount of 3 draws 1, 2 or 3. A
// dead or missing hero turns the blow into idling.
void ACTEnemy::SetAttack() {
    if (HeroDead()) return SetIdle();
    if (_animator) _animator->SetInteger("atk", eng::Random::Range(1, atkCount + 1));
}

void ACTEnemy::SetSkill() {
    if (HeroDead()) return SetIdle();
    if (_animator) _animator->SetInteger("skill", eng::Random::Range(1, skillCount + 1));
}

void ACTEnemy::CoolDown() {
    canControl = true;
    canDamage = true;
}

// True at most once per t seconds. The timestamp is shared by every caller and moves only on a
// true answer, so a wander decision also delays the next blow.
bool ACTEnemy::isAIthank(float t) {
    const float now = eng::Time::time();
    if (now - aiThankLastTime >= t) {
        aiThankLastTime = now;
        return true;
    }
    return false;
}

// ---- AI ----

void ACTEnemy::EnemyAI() {
    switch (enemyType) {
    case ACTEnemyType::Enemy_Low:
        return OnEnemy_LowAI();
    case ACTEnemyType::Enemy_Middle:
        return OnEnemy_MiddleAI();
    case ACTEnemyType::Enemy_Advanced:
        return OnEnemy_AdvancedAI();
    case ACTEnemyType::Boss:
        return OnBossAI();
    }
}

void ACTEnemy::OnEnemy_LowAI() {
    // Coming close to a wander point enters here too. runTarget then becomes the hero, so from the
    // next frame the distance is to the hero.
    if (dis_target < dis_atk) {
        runTarget = Target();
        // Within planar reach but too far off in depth: line up in y first, and strike only once
        // level.
        if (std::fabs(mTransform->position().y - runTarget.y) >= dis_atk_y) {
            SetRun();
            MoveToTargetY(runTarget);
        } else if (isAIthank(ThinkTime())) {
            SetAttack();
        } else {
            SetIdle();
        }
        return;
    }
    // Once a second, even odds between standing still and picking a new point. Standing still
    // keeps the old runTarget for later.
    if (isAIthank(kWanderThink)) {
        if (OneIn(2)) {
            SetIdle();
        } else {
            SetRun();
            runTarget = GetRandTarget(mTransform->position(), kWanderRange);
        }
    }
    // Called after SetIdle as well; it moves the body only while the Run animation is still
    // playing.
    MoveToTarget(runTarget);
    if (IsCurrentActorState(ActorAnimaState::Run)) LookAt(runTarget);
}

void ACTEnemy::OnEnemy_MiddleAI() {
    OnEnemy_LowAI();
}

void ACTEnemy::OnEnemy_AdvancedAI() {
    OnEnemy_LowAI();
}

void ACTEnemy::OnBossAI() {
    // dis_target was worked out before this line, so it refers to where the hero stood a frame
    // ago.
    runTarget = Target();
    const eng::Vector3 me = mTransform->position();
    if (bossState == ACTBossState::Anxious) {
        // Every two seconds an anxious boss rolls: one time in five a skill, otherwise a pause.
        // Between rolls it closes in on the hero.
        if (isAIthank(kAnxiousThink)) {
            if (OneIn(5))
                SetSkill();
            else
                SetIdle();
            LookAt(runTarget);
        } else if (Planar(runTarget, me) > kArrive) {
            SetRun();
            MoveToTarget(runTarget);
            LookAt(runTarget);
        } else {
            SetIdle();
        }
        return;
    }
    if (dis_target > dis_atk) {
        SetRun();
        LookAt(runTarget);
        MoveToTarget(runTarget);
    } else if (std::fabs(me.y - runTarget.y) > dis_atk_y) {
        SetRun();
        LookAt(runTarget);
        MoveToTargetY(runTarget);
    } else if (isAIthank(ThinkTime())) {
        const bool rare = OneIn(5);
        // A Normal boss attacks four times in five and uses a skill once; an Angry one swaps those
        // odds. Anxious has returned above.
        const bool attack = bossState == ACTBossState::Normal ? !rare : rare;
        if (attack)
            SetAttack();
        else
            SetSkill();
    } else {
        SetIdle();
    }
}

// ---- Hard ----

bool ACTEnemy::Swinging() const {
    return IsCurrentActorState(ActorAnimaState::Attack) || IsCurrentActorState(ActorAnimaState::Skill);
}

// Reach and depth must both fit: a dis_atk of 1 and a dis_atk_y of 0.5 need less than 0.9 and
// 0.45.
bool ACTEnemy::InReach(eng::Vector3 me, eng::Vector3 hero) const {
    return Planar(me, hero) < dis_atk * kReachMargin && std::fabs(me.y - hero.y) < dis_atk_y * kReachMargin;
}

ACTEnemy::Intent ACTEnemy::Decide(float skillScale) {
    const float r = eng::Random::Range(0.0f, 1.0f);
    const float skill = mEnemyData.skillRate * skillScale;
    if (r < skill) return Intent::Skill;
    if (r < skill + mEnemyData.atkRate) return Intent::Attack;
    return Intent::Hold;
}

void ACTEnemy::TrySwing(Intent intent) {
    if (intent == Intent::None || intent == Intent::Hold) return;
    if (HeroDead()) {
        intent_ = Intent::None;
        return;
    }
    EnemyCrowd& crowd = EnemyCrowd::Street();
    // Refused a turn, the decision is kept in intent_ and tried again on later frames without
    // another think.
    if (!crowd.TrySwing(this)) {
        intent_ = intent; // waits for a free turn
        return;
    }
    intent_ = Intent::None;
    swingSince_ = eng::Time::time();
    LookAt(Target());
    // A template without a skill animation swings its blow instead.
    if (intent == Intent::Skill && skillCount > 0)
        SetSkill();
    else
        SetAttack();
}

// Goes on thinking while the enemy cannot act, so a blow may be ready the moment control returns.
// Hold is not stored, which leaves the next think free to decide again.
void ACTEnemy::KeepIntentWhileDown() {
    EnemyCrowd& crowd = EnemyCrowd::Street();
    // A broken swing frees its turn.
    crowd.EndSwing(this);
    if (isDead || intent_ != Intent::None) return;
    if (!isAIthank(ThinkTime())) return;
    const Intent intent = Decide(1.0f);
    if (intent != Intent::Hold) intent_ = intent;
}

void ACTEnemy::OnHardAI() {
    EnemyCrowd& crowd = EnemyCrowd::Street();
    crowd.Join(this);
    const float now = eng::Time::time();
    const eng::Vector3 me = mTransform->position();
    const eng::Vector3 h = Target();
    crowd.Watch({h.x, h.y}, now);
    if (Swinging()) {
        // Takes back the atk and skill numbers while the blow plays; they would otherwise stay set
        // after it.
        SetIdle();
        return;
    }
    // Just after TrySwing the animator may not have entered the blow yet, so not swinging does not
    // prove it is over. The turn is given back only after 0.2 seconds.
    if (crowd.IsSwinging(this) && now - swingSince_ >= kSwingSettle) crowd.EndSwing(this);
    const EnemyCrowd::Post post = crowd.PostFor(this, {me.x, me.y}, {h.x, h.y}, dis_atk);
    // 1 is the hero's right and -1 the left; standing exactly level counts as right.
    const bool onSide = (me.x >= h.x ? 1.0f : -1.0f) == post.side;
    // One caught on the near side on its way round swings anyway.
    if (post.engage && InReach(me, h)) {
        SetIdle();
        LookAt(h);
        if (intent_ != Intent::None)
            TrySwing(intent_);
        else if (isAIthank(ThinkTime()))
            TrySwing(Decide(1.0f));
        return;
    }
    // Starts as the post's own spot. With the hero at (4, 0), a post on side -1 and this enemy at
    // (4.5, 0.2), the detour goal is (2.8, 0.7), passing above the hero.
    eng::Vector3 goal{post.spot.x, post.spot.y, 0};
    // Going round to the other side passes above or below the hero, not through it.
    if (!onSide && std::fabs(me.x - h.x) < kGoRound)
        goal = {h.x + post.side * kGoRound, h.y + (me.y >= h.y ? kGoRoundDepth : -kGoRoundDepth), 0};
    // A zero range makes the draw return the goal itself; the call is there for its limits to the
    // street.
    runTarget = GetRandTarget(goal, {0, 0, 0});
    if (Planar(me, runTarget) > kSpotArrive) {
        SetRun();
        MoveToTarget(runTarget);
        LookAt(post.engage ? h : runTarget);
    } else {
        SetIdle();
        LookAt(h);
    }
}

// Unlike OnHardAI this neither joins the crowd nor asks for a post: the boss walks straight at the
// hero. Its blows still need a turn through TrySwing.
void ACTEnemy::OnBossHardAI() {
    EnemyCrowd& crowd = EnemyCrowd::Street();
    const float now = eng::Time::time();
    const eng::Vector3 me = mTransform->position();
    runTarget = Target();
    crowd.Watch({runTarget.x, runTarget.y}, now);
    if (Swinging()) {
        SetIdle();
        return;
    }
    if (crowd.IsSwinging(this) && now - swingSince_ >= kSwingSettle) crowd.EndSwing(this);
    // Whatever its mood, a boss comes off the street's end and into the fight.
    if (!InReach(me, runTarget)) {
        SetRun();
        LookAt(runTarget);
        MoveToTarget(runTarget);
        return;
    }
    SetIdle();
    LookAt(runTarget);
    // With a thinkTime of 2, Hard gives 0.7 seconds, Angry 0.56 and Anxious 0.49.
    float think = ThinkTime();
    float skillScale = 1.0f;
    if (bossState == ACTBossState::Angry) think *= kAngryThink;
    if (bossState == ACTBossState::Anxious) {
        think *= kAnxiousHardThink;
        skillScale = kAnxiousSkill;
    }
    if (intent_ != Intent::None)
        TrySwing(intent_);
    else if (isAIthank(think))
        TrySwing(Decide(skillScale));
}

void ACTEnemy::OnBossChanllgeAI() {
    // Set again every frame, so the ordinary fight stays stopped until the boss has gone.
    GameSetting::isGame = false;
    onHoldsFight().Raise();
    MainCamera* camera = MainCamera::share();
    const eng::Vector3 me = mTransform->position();
    switch (challengState) {
    case BossChallengeState::Start:
        if (camera && me.x < camera->currentPos().x + kChallengeNear) {
            SetIdle();
            LookAt(Target());
            // Set before the Raise: a listener may finish the chat during the call, and a later
            // assignment would overwrite its GoBack.
            challengState = BossChallengeState::Chat;
            if (onAsksChat().Empty())
                challengState = BossChallengeState::GoBack; // nobody to talk to
            else
                onAsksChat().Raise(enemyId);
        } else {
            LookAt(Target());
            SetRun();
            MoveToTarget(Target());
        }
        break;
    // Nothing moves on from Chat here; share_EventChatCompleteHandle has to set GoBack.
    case BossChallengeState::Chat:
    case BossChallengeState::Complete:
        break;
    case BossChallengeState::GoBack:
        if (camera && camera->isCameraShot(mTransform)) {
            SetRun();
            // A point so far to the right that it is not reached before the boss leaves the
            // picture.
            const eng::Vector3 away = me + eng::Vector3{1000, 0, 0};
            MoveToTarget(away);
            LookAt(away);
        } else {
            eng::World::Get().Destroy(&gameObject());
            // Has to follow the clearing at the top of this method, or the fight would stay
            // stopped after the boss is gone.
            GameSetting::isGame = true;
            eng::EventLog::Record("boss_leave", {{"name", gameObject().name}});
        }
        break;
    }
}

void ACTEnemy::share_EventChatCompleteHandle() {
    challengState = BossChallengeState::GoBack;
}

bool ACTEnemy::MoveToTarget(eng::Vector3 target) {
    if (!IsCurrentActorState(ActorAnimaState::Run)) return false;
    eng::Vector3 p = mTransform->position();
    const eng::Vector3 d = target - p;
    const float len = d.Magnitude();
    // Already on the target there is no direction, and the division below would be by zero.
    if (len > 0) {
        const float dt = eng::Time::deltaTime();
        // Each axis has its own speed: an offset of (3, 4) with speeds (2, 1) moves 1.2 in x and
        // 0.8 in y per second. z is left alone.
        p.x += d.x / len * moveSpeed.x * dt;
        p.y += d.y / len * moveSpeed.y * dt;
        mTransform->SetPosition(p);
    }
    return Planar(mTransform->position(), target) < kArrive;
}

// Keeps x and eases y by a share of the gap: 0.02 seconds at speed 2 closes 4 percent. The aim is
// drawn anew each call within dis_atk_y of the target, and the clamp stops a long frame from
// overshooting.
void ACTEnemy::MoveToTargetY(eng::Vector3 target) {
    if (!IsCurrentActorState(ActorAnimaState::Run)) return;
    const eng::Vector3 p = mTransform->position();
    const eng::Vector2 goal{p.x, target.y + eng::Random::Range(-dis_atk_y, dis_atk_y)};
    const float t = std::clamp(eng::Time::deltaTime() * moveSpeed.y, 0.0f, 1.0f);
    const eng::Vector2 next = eng::Vector2::Lerp({p.x, p.y}, goal, t);
    mTransform->SetPosition({next.x, next.y, 0});
}

// Without a StreetSpan x has no limit; y is always held between the street's lower and upper
// edges.
eng::Vector3 ACTEnemy::GetRandTarget(eng::Vector3 center, eng::Vector3 range) const {
    float x = eng::Random::Range(center.x - range.x, center.x + range.x);
    if (const StreetSpan* street = StreetSpan::share())
        x = ClampUpperFirst(x, street->mapStartPos.x - 0.1f, street->mapEndPos.x + 0.1f);
    float y = eng::Random::Range(center.y - range.y, center.y + range.y);
    y = ClampUpperFirst(y, GameSetting::BottomPosY, GameSetting::UpPosY);
    return {x, y, center.z};
}

// ---- damage ----

void ACTEnemy::OnTakeDamage(eng::SceneObject* attacker, int val) {
    // Runs before RecordHit so that the record carries the hp left after the blow, already floored
    // at 0.
    CostHP(val);
    RecordHit(attacker, val, false, hp);
}

void ACTEnemy::OnTakeBigDamage(eng::SceneObject* attacker, int val) {
    // A boss takes the base class's big hit only one time in five. Otherwise it gets the damage
    // tween, unless the BigDamage animation is already playing.
    if (enemyType != ACTEnemyType::Boss || OneIn(5))
        Actor::OnTakeBigDamage(attacker, val);
    else if (!IsCurrentActorState(ActorAnimaState::BigDamage))
        PlayDamageTween(0.7f);
    CostHP(val);
    RecordHit(attacker, val, true, hp);
}

void ACTEnemy::CostHP(int val) {
    hp = SafeInt::Sub(hp, val);
    const eng::Vector3 p = mTransform->position();
    std::string loss(1, '-');
    loss.append(std::to_string(val));
    Tips::DrawText(loss, {p.x, p.y + 0.5f}, TweenType::ToUp);
    if (hp > 0)
        if (auto* sound = GetComponent<ActorSound>()) sound->PlayHurt();
    if (hp <= 0) {
        // A further call after death must not log or sound the death twice.
        if (!isDead) {
            eng::EventLog::Record("enemy_dead", {{"id", mEnemyData.enemyId}, {"name", gameObject().name}});
            if (auto* sound = GetComponent<ActorSound>()) sound->PlayDie();
        }
        hp = 0;
        isDead = true;
        EnemyCrowd::Street().Leave(this);
        // The body is thrown for its last fall; no blow brings it back up.
        canDamage = false;
        if (_animator) _animator->SetTrigger("bigDamage");
        FlyBackword();
    }
    // A startHp of zero gives an empty bar and avoids a division by zero.
    const float part = mEnemyData.startHp > 0 ? static_cast<float>(hp) / mEnemyData.startHp : 0.0f;
    if (myBar && myBar->mBar)
        eng::Tweens::Fill(eng::FloatTarget::Field(myBar->mBar.get(), &eng::Image::fillAmount), part,
                          kBarTween);
    if (enemyType != ACTEnemyType::Boss) return;
    if (mBossBar* bar = mBossBar::share()) bar->SetValue(hp, mEnemyData.startHp);
    UpdateMood();
}

// With a startHp of 1000, angryValue 0.5 and anxiousValue 0.2: 500 and up is Normal, 200 to 499
// Angry, below 200 Anxious.
void ACTEnemy::UpdateMood() {
    const float h = static_cast<float>(hp);
    const float angryLine = angryValue * mEnemyData.startHp;
    const float anxiousLine = anxiousValue * mEnemyData.startHp;
    if (h < angryLine && h >= anxiousLine) {
        bossState = ACTBossState::Angry;
    } else if (h < anxiousLine) {
        bossState = ACTBossState::Anxious;
        // This runs on every hit, so the flag keeps the repeating call from being started again.
        // Help is first called after 1 second, then every 5.
        if (!isCalled) {
            isCalled = true;
            InvokeRepeating("CallEnemy", 1.0f, 5.0f);
        }
    } else {
        bossState = ACTBossState::Normal;
    }
}

void ACTEnemy::CallEnemy() {
    // Skips only this round while the fight is stopped; the repeat goes on.
    if (!GameSetting::isGame) return;
    onCallsHelp().Raise(kReinforcementMax);
}

// ---- knock-down hooks ----

void ACTEnemy::FlyOnMaxHeight() {
    // Only for a dead boss and only on its first fall, so a later bounce does not darken the
    // street again.
    if (enemyType != ACTEnemyType::Boss || !isDead || _fallCount != 0) return;
    onTintStreet().Raise(eng::Color::Black(), 2);
    if (MainCamera* camera = MainCamera::share()) camera->SlowMotion(0.2f, 0.2f);
}

// End of a knock-down. A living enemy gets the endure tween; a dead one leaves its effect, record
// and coins.
void ACTEnemy::FlyOnEnd() {
    if (!isDead) {
        SetEndureTween(10);
        return;
    }
    const eng::Vector3 p = mTransform->position();
    if (deadExplosion) eng::World::Get().Instantiate(*deadExplosion, p + eng::Vector3{0, 0.5f, 0});
    // Comes before Destroy, while the enemy still hangs under its parent and can be counted.
    RecordGone();
    eng::World::Get().Destroy(&gameObject());
    if (enemyType != ACTEnemyType::Boss) {
        DropCoin(p + eng::Vector3{static_cast<float>(eng::Random::Range(-1, 2)), 0, 0}, mEnemyData.addMoney);
        return;
    }
    // The money is split over five coins before the difficulty adjusts it: 100 gives five of 20.
    for (int i = 0; i < kBossCoins; ++i)
        DropCoin(p + eng::Vector3{eng::Random::Range(-1.0f, 1.0f), eng::Random::Range(-0.5f, 0.5f), 0},
                 mEnemyData.addMoney / kBossCoins);
}

void ACTEnemy::RecordGone() const {
    // The level is won when its placed enemies are gone: this one counts when it is one of
    // them, and those that leave in the same frame are gone already.
    const CharacterManager* characters = CharacterManager::share();
    const eng::Transform* placed = characters ? characters->placedEnemies.get() : nullptr;
    // Without a placed group, counted is false and left is 0. With three placed and one dying, the
    // other two give a left of 2, less any already being destroyed.
    const bool counted = placed && transform().parent() == placed;
    int left = 0;
    for (int i = 0; placed && i < placed->childCount(); ++i) {
        const eng::Transform* child = placed->GetChild(i);
        if (child != &transform() && !child->gameObject().IsDestroying()) ++left;
    }
    eng::EventLog::Record(
        "enemy_gone",
        {{"id", mEnemyData.enemyId}, {"name", gameObject().name}, {"counted", counted}, {"left", left}});
}

// The limits apply after GameDifficulty::Pay, so they hold for the adjusted value; a negative one
// pays 0.
void ACTEnemy::DropCoin(eng::Vector3 pos, int value) const {
    // Whatever the enemy list says, one coin is worth at most a million, so coins add up safely.
    onDropsCoin().Raise(pos, std::clamp(GameDifficulty::Pay(value), 0, 1'000'000));
}
