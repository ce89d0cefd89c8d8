/*
 * Carries the hero's attacks from a button to the enemies hit. A press only sets an animator
 * value, and a skill also pays its mana; damage comes later, through the Event_ hooks registered
 * for the clips and through the skill effects. Normal blows go through FindTargetAndAtk, which
 * filters the enemy list, and MakeAtk, which checks reach and strikes, while the effects get their
 * points and listeners once the vitals are ready. Landed hits meet in HitOn for spark, combo and
 * camera shake. The reset hooks must follow an attack or skill to bring its animator number back
 * to 0.
 */
#include "game/actors/ACTHeroAttack.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actors/ACTHero.h"
#include "game/actors/ACTHeroData.h"
#include "game/actors/ACTHeroSound.h"
#include "game/actors/CharacterManager.h"
#include "game/actors/Combo.h"
#include "game/actors/FightGate.h"
#include "game/actors/SkillEffect.h"
#include "game/assets/AssetManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/MainCamera.h"

namespace {
const auto registration = eng::Register<ACTHeroAttack>("ACTHeroAttack")
                              .Field("skill1Effect", &ACTHeroAttack::skill1Effect)
                              .Field("skill2Effects", &ACTHeroAttack::skill2Effects)
                              .Field("skill3Effect", &ACTHeroAttack::skill3Effect)
                              .Field("hitOnEffect", &ACTHeroAttack::hitOnEffect)
                              .Op("BtnPressAttack", &ACTHeroAttack::BtnPressAttack)
                              .Op("BtnPressDodge", &ACTHeroAttack::BtnPressDodge)
                              .Op("BtnPressSkill1", &ACTHeroAttack::BtnPressSkill1)
                              .Op("BtnPressSkill2", &ACTHeroAttack::BtnPressSkill2)
                              .Op("BtnPressSkill3", &ACTHeroAttack::BtnPressSkill3)
                              .Op("Event_MakeNormalAtk_1", &ACTHeroAttack::Event_MakeNormalAtk_1)
                              .Op("Event_MakeNormalAtk_2", &ACTHeroAttack::Event_MakeNormalAtk_2)
                              .Op("Event_MakeNormalAtk_3", &ACTHeroAttack::Event_MakeNormalAtk_3)
                              .Op("Event_MakeNormalAtk_3_01", &ACTHeroAttack::Event_MakeNormalAtk_3_01)
                              .Op("Event_Skill1_01", &ACTHeroAttack::Event_Skill1_01)
                              .Op("Event_Skill1_02", &ACTHeroAttack::Event_Skill1_02)
                              .Op("Event_Skill2_01", &ACTHeroAttack::Event_Skill2_01)
                              .Op("Event_Skill2_02", &ACTHeroAttack::Event_Skill2_02)
                              .Op("Event_Skill3_01", &ACTHeroAttack::Event_Skill3_01)
                              .Op("Event_Skill3_02", &ACTHeroAttack::Event_Skill3_02)
                              .Op("Event_Skill3_03", &ACTHeroAttack::Event_Skill3_03)
                              .Op("SetMoveForward", &ACTHeroAttack::SetMoveForward)
                              .Op("ResetAttack", &ACTHeroAttack::ResetAttack)
                              .Op("ResetSkill", &ACTHeroAttack::ResetSkill);

constexpr const char* kHitEffect = "hero_hitEffect";
constexpr float kSparkRise = 1.0f;
constexpr float kTintTime = 1.0f;

eng::Vector2 Planar(const eng::Transform& t) {
    const eng::Vector3 p = t.position();
    return {p.x, p.y};
}
} // namespace

eng::Event<ACTHeroAttack&>& ACTHeroAttack::onStarted() {
    static eng::Event<ACTHeroAttack&> event;
    return event;
}

eng::Event<ACTHeroAttack&>& ACTHeroAttack::onGone() {
    static eng::Event<ACTHeroAttack&> event;
    return event;
}

eng::Event<int>& ACTHeroAttack::onSkillCast() {
    static eng::Event<int> event;
    return event;
}

eng::Event<eng::Vector2, bool, float, float>& ACTHeroAttack::onBlow() {
    // Carries the hero's planar position, whether it faces right, and the two reach limits in
    // force for this blow.
    static eng::Event<eng::Vector2, bool, float, float> event;
    return event;
}

eng::Event<eng::Color, float>& ACTHeroAttack::onTintStreet() {
    static eng::Event<eng::Color, float> event;
    return event;
}

void ACTHeroAttack::Awake() {
    hero = GetComponent<ACTHero>();
    heroData = GetComponent<ACTHeroData>();
    heroSound = GetComponent<ACTHeroSound>();
    // A spark set on the component wins; the template is only the fallback, and HitOn goes without
    // a spark when neither exists.
    if (!hitOnEffect) hitOnEffect = AssetManager::TryGetTemplate(kHitEffect);
    atkPos = transform().Find("atkPos");
    mTransform = &transform();
}

void ACTHeroAttack::Start() {
    onStarted().Raise(*this);
    // Before the vitals' own first frame, which raises the event once.
    if (heroData) {
        // The binders copy attack points out of the vitals, so they wait for this event instead of
        // running here.
        heroData->EventOnInitInfoComplete.Add(this, &ACTHeroAttack::BindSkill1);
        heroData->EventOnInitInfoComplete.Add(this, &ACTHeroAttack::BindSkill2);
        heroData->EventOnInitInfoComplete.Add(this, &ACTHeroAttack::BindSkill3);
    }
}

void ACTHeroAttack::OnDestroy() {
    onGone().Raise(*this);
}

void ACTHeroAttack::Update() {
    // The keys and a controller's face buttons; both bypass the button cooldowns. Behind
    // the knapsack, the pause panel or a window they reach nothing.
    using eng::Input;
    if (!FightGate::Open()) return;
    if (Input::GetKeyDown("H") || Input::GetButtonDown("Dodge")) BtnPressDodge();
    if (Input::GetKeyDown("J") || Input::GetButtonDown("Attack")) BtnPressAttack();
    if (Input::GetKeyDown("U") || Input::GetButtonDown("Skill1")) BtnPressSkill1();
    if (Input::GetKeyDown("I") || Input::GetButtonDown("Skill2")) BtnPressSkill2();
    if (Input::GetKeyDown("O") || Input::GetButtonDown("Skill3")) BtnPressSkill3();
}

bool ACTHeroAttack::FightRuns() const {
    // The tutorial lets the hero fight before the level's fight has started.
    return FightGate::Runs();
}

// ---- buttons ----

void ACTHeroAttack::BtnPressAttack() {
    // The integer steps through the combo: a press in idle or run asks for 1, one during atk1 for
    // 2, one during atk2 for 3. Repeated presses in one clip ask for the same step, so mashing
    // cannot skip ahead, and a press in other clips is dropped.
    if (!FightRuns() || !hero || !hero->animator()) return;
    eng::Animator& anim = *hero->animator();
    if (hero->IsCurrentAnimaName("idle") || hero->IsCurrentAnimaName("run"))
        anim.SetInteger("atk", 1);
    else if (hero->IsCurrentAnimaName("atk1"))
        anim.SetInteger("atk", 2);
    else if (hero->IsCurrentAnimaName("atk2"))
        anim.SetInteger("atk", 3);
}

void ACTHeroAttack::BtnPressDodge() {
    if (!FightRuns() || !hero || !hero->animator()) return;
    hero->animator()->SetTrigger("dodge");
}

bool ACTHeroAttack::CanSkill(int costMp) const {
    if (!hero || !heroData) return false;
    return !hero->IsCurrentAnimaTag("skill") && heroData->canSkill(costMp);
}

void ACTHeroAttack::CastSkill(int n, int costMp) {
    // CanSkill must stay ahead of the animator test, since it is what rules out a null hero.
    if (!FightRuns() || !CanSkill(costMp) || !hero->animator()) return;
    hero->animator()->SetInteger("skill", n);
    // Paid when the cast starts, not when it lands; a skill that hits nothing costs the same.
    heroData->CostMP(costMp);
    onSkillCast().Raise(n);
}

void ACTHeroAttack::BtnPressSkill1() {
    if (heroData) CastSkill(1, heroData->skill1CostMp);
}

void ACTHeroAttack::BtnPressSkill2() {
    if (heroData) CastSkill(2, heroData->skill2CostMp);
}

void ACTHeroAttack::BtnPressSkill3() {
    if (heroData) CastSkill(3, heroData->skill3CostMp);
}

// ---- hits ----

int ACTHeroAttack::HeroAtk() const {
    return heroData && heroData->heroInfo ? heroData->heroInfo->atk : 0;
}

void ACTHeroAttack::Sound(const char* name, bool breakCurClip) const {
    if (AudioManager* audio = AudioManager::share()) audio->PlaySound(name, breakCurClip);
}

void ACTHeroAttack::FindTargetAndAtk(int _atkPoint, bool isBigDamage) {
    if (!hero || !heroData) return;
    const eng::Vector2 me = Planar(*mTransform);
    const bool right = hero->driction == ActorDriction::Right;
    if (CharacterManager* characters = CharacterManager::share()) {
        // Copied: a hit may kill and unlist an enemy.
        const std::vector<eng::Ref<eng::SceneObject>> enemies = characters->GetEnemyList();
        for (const eng::Ref<eng::SceneObject>& e : enemies) {
            if (!e) continue;
            const float ex = e->transform().position().x;
            // An enemy at the hero's own x counts as in front for either facing, and one behind
            // still passes within kBehindReach. For a hero at 2 facing right, an enemy at 3
            // passes, while one at 1 passes only if kBehindReach is above 1. MakeAtk then applies
            // the real reach.
            const bool inFront = right ? ex >= me.x : ex <= me.x;
            if (std::fabs(me.x - ex) < kBehindReach || inFront) MakeAtk(e.get(), _atkPoint, isBigDamage);
        }
    }
    // Raised once per blow, whether or not an enemy was hit. It reads the limits as they stand, so
    // a widened heavy blow reports its wider reach.
    onBlow().Raise(me, right, heroData->dis_atk_min, heroData->dis_atk_min_y);
}

bool ACTHeroAttack::MakeAtk(eng::SceneObject* _enemy, int _atkPoint, bool isBigDamage) {
    if (!_enemy || !heroData) return false;
    Actor* actor = _enemy->GetComponent<Actor>();
    const eng::Vector2 me = Planar(*mTransform);
    const eng::Vector2 them = Planar(_enemy->transform());
    const float d = eng::Vector2::Distance(me, them);
    const float dy = std::fabs(me.y - them.y);
    // The straight distance and the height difference must both be within their limits, each
    // inclusive. If the limits were 1.2 and 0.3, an enemy 0.5 across and 0.4 up would be 0.64 away
    // and still be missed. Dead actors are turned away here, so they add no combo either.
    if (d > heroData->dis_atk_min || !actor || actor->isDead || dy > heroData->dis_atk_min_y) return false;
    if (isBigDamage)
        actor->TakeBigDamage(&gameObject(), _atkPoint);
    else
        actor->TakeDamage(&gameObject(), _atkPoint);
    HitOn(_enemy);
    return true;
}

void ACTHeroAttack::HitOn(eng::SceneObject* go) {
    if (!go) return;
    if (hitOnEffect) {
        // The spark sits one unit above the target's origin and is turned half round for a
        // left-facing hero. With no hero it keeps the right-facing pose.
        const eng::Vector3 p = go->transform().position();
        const bool right = !hero || hero->driction == ActorDriction::Right;
        eng::World::Get().Instantiate(*hitOnEffect, {p.x, p.y + kSparkRise, p.z},
                                      {0, right ? 0.0f : 180.0f, 0});
    }
    // Runs once per target, so one blow through three enemies adds to the combo three times.
    if (Combo* combo = Combo::share()) combo->AddCombo();
    if (MainCamera* camera = MainCamera::share()) camera->ShakeZoom();
    // Limited to attack clips, because skill hits report here too.
    if (hero && hero->IsCurrentAnimaTag("atk")) Sound("atk_hitOn");
}

// ---- animation hooks ----

void ACTHeroAttack::Event_MakeNormalAtk_1() {
    FindTargetAndAtk(HeroAtk(), false);
    Sound("atk_jili");
}

void ACTHeroAttack::Event_MakeNormalAtk_2() {
    FindTargetAndAtk(HeroAtk(), false);
    Sound("atk_jili");
}

void ACTHeroAttack::Event_MakeNormalAtk_3() {
    // This hook only voices the third attack; its damage waits for Event_MakeNormalAtk_3_01.
    if (AudioManager* audio = AudioManager::share())
        audio->PlayRandSound({"atk3_jili01", "atk3_jili02"}, true);
}

void ACTHeroAttack::Event_MakeNormalAtk_3_01() {
    if (!heroData) return;
    // MakeAtk and onBlow read these fields, so the heavy blow widens them for the length of one
    // call. They are then restored from the org values, since the next ordinary blow would
    // otherwise reach too far; assigning instead of subtracting also leaves no rounding behind.
    heroData->dis_atk_min += kHeavyExtraDis;
    heroData->dis_atk_min_y += kHeavyExtraDisY;
    FindTargetAndAtk(HeroAtk(), true);
    heroData->dis_atk_min = heroData->org_dis_atk_min;
    heroData->dis_atk_min_y = heroData->org_dis_atk_min_y;
}

void ACTHeroAttack::Event_Skill1_01() {
    Sound("skill1_air");
}

void ACTHeroAttack::Event_Skill1_02() {
    Sound("skill1_bomb");
    if (MainCamera* camera = MainCamera::share()) camera->Shake();
}

void ACTHeroAttack::Event_Skill2_01() {
    onTintStreet().Raise(eng::Color(0, 0, 0, 1), kTintTime);
    Sound("skill2_air");
}

void ACTHeroAttack::Event_Skill2_02() {
    Sound("skill2_feng");
}

void ACTHeroAttack::Event_Skill3_01() {
    Sound("skill3_air");
    onTintStreet().Raise(eng::Color(1, 0, 0, 1), kTintTime);
}

void ACTHeroAttack::Event_Skill3_02() {
    Sound("skill3_feng");
}

void ACTHeroAttack::Event_Skill3_03(int isBig) {
    CharacterManager* characters = CharacterManager::share();
    if (!characters || !heroData) return;
    // Reach and facing play no part here: every active listed enemy with an Actor takes the
    // skill's points, wherever it stands.
    const int atk = heroData->skill3Atk;
    const std::vector<eng::Ref<eng::SceneObject>> enemies = characters->GetEnemyList();
    for (const eng::Ref<eng::SceneObject>& e : enemies) {
        // Enemies not yet released are kept inactive by the enemy placement.
        if (!e || !e->activeInHierarchy()) continue;
        Actor* actor = e->GetComponent<Actor>();
        if (!actor) continue;
        // Just 1 means a big blow; 0, 2 or any other number gives an ordinary one.
        if (isBig == 1)
            actor->TakeBigDamage(&gameObject(), atk);
        else
            actor->TakeDamage(&gameObject(), atk);
        HitOn(e.get());
    }
}

void ACTHeroAttack::SetMoveForward(float dis) {
    if (!hero || !hero->body2D()) return;
    // The argument is used as a speed along the facing, not as a distance, and vertical velocity
    // is set to zero.
    hero->body2D()->SetVelocity({static_cast<float>(ToSign(hero->driction)) * dis, 0});
}

void ACTHeroAttack::ResetAttack() {
    // The buttons write only 1 to 3, so the return to 0 has to come from this hook, and from
    // ResetSkill for the skills.
    if (hero && hero->animator()) hero->animator()->SetInteger("atk", 0);
}

void ACTHeroAttack::ResetSkill() {
    if (hero && hero->animator()) hero->animator()->SetInteger("skill", 0);
}

// ---- skill binders ----

void ACTHeroAttack::BindSkill1() {
    if (!skill1Effect || !heroData) return;
    // The points are handed over at binding, so a later change to skill1Atk does not reach the
    // effect by itself. The listener adds only the hit feedback and deals no damage.
    skill1Effect->SetAtkPoint(heroData->skill1Atk);
    skill1Effect->OnTriggerEventHandle.Add(this, &ACTHeroAttack::OnSkillHit);
}

void ACTHeroAttack::BindSkill2() {
    if (!heroData) return;
    for (const eng::Ref<SkillEffect>& effect : skill2Effects) {
        // An empty slot is passed over, so the remaining effects still get bound.
        if (!effect) continue;
        effect->SetAtkPoint(heroData->skill2Atk);
        effect->OnTriggerEventHandle.Add(this, &ACTHeroAttack::OnSkillHit);
    }
}

void ACTHeroAttack::BindSkill3() {
    if (!skill3Effect || !heroData) return;
    skill3Effect->SetAtkPoint(heroData->skill3Atk);
    // Skill 3 has a listener of its own because its hits add a sound to the shared feedback.
    skill3Effect->OnTriggerEventHandle.Add(this, &ACTHeroAttack::OnSkill3Hit);
}

void ACTHeroAttack::OnSkillHit(eng::SceneObject* go) {
    HitOn(go);
}

void ACTHeroAttack::OnSkill3Hit(eng::SceneObject* go) {
    HitOn(go);
    Sound("skill3_hit", false);
}
