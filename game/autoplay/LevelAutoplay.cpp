/*
 * Plays one frame of the level at a time and turns it into stick pushes and button taps through
 * input_. Update asks the outer holds first (windows, tutorial, knapsack visit, a hero who can't
 * act) and reaches Fight only when none of them applies. Fight is a ladder in which the first step
 * that acts ends the frame, so the order of its checks is their priority: potion, dodge, back-off,
 * evade, bomb, then the target, and pickups or tips when there is no target. Cooldowns and
 * deadlines are kept as moments of eng::Time::time() and compared with now. The target, the stuck
 * clock and the list of foes put aside carry over between frames and tie the steps together.
 */
#include "game/autoplay/LevelAutoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RunFlags.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/actors/ACTEnemy.h"
#include "game/actors/ACTHero.h"
#include "game/actors/ACTHeroData.h"
#include "game/actors/CharacterManager.h"
#include "game/autoplay/AutoplayTactics.h"
#include "game/common/GameSetting.h"
#include "game/flow/GameManager2D.h"
#include "game/knapsack/HeroControl2D.h"
#include "game/knapsack/PackGrid.h"
#include "game/knapsack/PackWindow.h"
#include "game/knapsack/ShortCutController.h"
#include "game/knapsack/SkillShortcut2D.h"
#include "game/level/Bomb.h"
#include "game/level/Casks.h"
#include "game/level/Coin.h"
#include "game/level/Drug.h"
#include "game/level/EnemyManager.h"
#include "game/level/ItemManager.h"
#include "game/level/Map.h"

namespace {
// Start copies panelWait, resultsWait, knapsackWait and upgradeTaps into the helpers, so changing
// those four later has no effect on a running level. The others are read at each use.
const auto registration = eng::Register<LevelAutoplay>("LevelAutoplay")
                              .Field("attackInterval", &LevelAutoplay::attackInterval)
                              .Field("skillInterval", &LevelAutoplay::skillInterval)
                              .Field("panelWait", &LevelAutoplay::panelWait)
                              .Field("resultsWait", &LevelAutoplay::resultsWait)
                              .Field("targetTimeout", &LevelAutoplay::targetTimeout)
                              .Field("setAsideTime", &LevelAutoplay::setAsideTime)
                              .Field("stuckTime", &LevelAutoplay::stuckTime)
                              .Field("backOffTime", &LevelAutoplay::backOffTime)
                              .Field("dodgeCooldown", &LevelAutoplay::dodgeCooldown)
                              .Field("pickupRange", &LevelAutoplay::pickupRange)
                              .Field("knapsackWait", &LevelAutoplay::knapsackWait)
                              .Field("upgradeTaps", &LevelAutoplay::upgradeTaps)
                              .Field("drinkInterval", &LevelAutoplay::drinkInterval);

// Compared with the straight distance between two points stuckTime apart. Ending 0.1 from the
// start counts as stuck, however far the hero wandered in between.
constexpr float kStuckDistance = 0.15f;
constexpr float kBannerWait = 2.5f;
constexpr float kCrowdReach = 1.6f;
constexpr float kBarrelReach = 1.6f;
constexpr float kBarrelReachY = 0.5f;
constexpr float kBombReach = 1.8f;
// A sleeping enemy nearer than this along the street gives no direction to walk in, or the hero
// would jitter around its place.
constexpr float kTipWalkLimit = 1.0f;
// Margins on an enemy's own reach: within the first a blow is about to land (dodge), within
// the second a standing hero steps out of its way.
constexpr float kStrikeSpread = 0.35f;
constexpr float kStrikeSpreadY = 0.08f;
// Wider than the strike margins, so stepping aside can begin while there is still time to walk;
// the dodge is left for blows already close.
constexpr float kEvadeSpread = 1.6f;
constexpr float kEvadeSpreadY = 0.25f;
// Standing this near an enemy's reach the hero moves off its line before it strikes again.
constexpr float kExposedSpread = 0.45f;
constexpr float kExposedSpreadY = 0.12f;
// A dodge tap is taken a frame later; the stick holds still that long.
constexpr float kDodgeHold = 0.1f;

// Drops z, so every distance here is measured in the plane of the street: x along it, y across the
// band.
eng::Vector2 Flat(const eng::Transform& t) {
    const eng::Vector3 p = t.position();
    return {p.x, p.y};
}

// Exactly 0 stays 0, which callers use as no push on that axis.
float Sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

float BandMiddle() {
    return (GameSetting::BottomPosY + GameSetting::UpPosY) / 2;
}

// An inactive enemy counts as asleep, not as a fighter; FollowTips walks toward those instead.
bool Fighting(const ACTEnemy& e) {
    return e.gameObject().activeInHierarchy() && !e.isDead && !e.isChallenge;
}

// The enemies that fight now, from the character registry.
std::vector<ACTEnemy*> FightingEnemies() {
    // Built anew on each call in registry order, not by distance. The raw pointers are meant for
    // the current frame; whatever is kept longer goes into an eng::Ref.
    std::vector<ACTEnemy*> out;
    CharacterManager* characters = CharacterManager::share();
    if (!characters) return out;
    for (const auto& ref : characters->GetEnemyList()) {
        ACTEnemy* e = ref ? ref->GetComponent<ACTEnemy>() : nullptr;
        if (e && Fighting(*e)) out.push_back(e);
    }
    return out;
}
} // namespace

void LevelAutoplay::Awake() {
    if (!eng::RunFlags::autoplay) SetEnabled(false);
}

void LevelAutoplay::Start() {
    if (!eng::RunFlags::autoplay) return;
    eng::Joystick* stick = nullptr;
    // The manager's own stick comes first; searching the scene is only the fallback when it has
    // none.
    if (GameManager2D* manager = GameManager2D::share()) stick = manager->myJoystick.get();
    if (!stick) stick = eng::World::Get().FindObjectOfType<eng::Joystick>();
    input_.Start(stick);
    windows_.panelWait = panelWait;
    windows_.resultsWait = resultsWait;
    visit_.stepWait = knapsackWait;
    visit_.upgradeTaps = upgradeTaps;
}

void LevelAutoplay::OnDestroy() {
    input_.Stop();
}

// The order matters: the windows come before the check for a dead hero because the revive window
// shows up just then. A zero push lets go of the stick, so the hero doesn't keep walking under a
// window.
void LevelAutoplay::Update() {
    if (windows_.Windows(input_)) {
        input_.Push({});
        return;
    }
    // No zero push here, since the tutorial's steps may be holding the stick themselves.
    if (windows_.Tutorial(input_)) return;
    // Once opened, the knapsack pauses the game: the visit runs on by itself.
    if (visit_.Underway() && visit_.Run(input_)) {
        input_.Push({});
        return;
    }
    CharacterManager* characters = CharacterManager::share();
    ACTHero* hero = characters ? characters->currentACTHero.get() : nullptr;
    GameManager2D* manager = GameManager2D::share();
    // A course lets the hero fight even while isGame is false, but the knapsack visit below still
    // needs isGame.
    const bool course = manager && manager->isCourse;
    if (!hero || hero->isDead || !(GameSetting::isGame || course) || !hero->canControl) {
        input_.Push({});
        // Forget the stuck clock, or the time spent held here would count as walking without
        // progress.
        walkCheckAt_ = -1;
        return;
    }
    // The visit waits for the fight's banner to have gone: it lies over the panel.
    if (fightSince_ < 0) fightSince_ = eng::Time::time();
    // fightSince_ is set on the first frame the hero can act and isn't reset, so the hero already
    // fights during the 2.5 seconds before the visit may begin.
    if (GameSetting::isGame && eng::Time::time() - fightSince_ >= kBannerWait && visit_.Run(input_)) {
        input_.Push({});
        return;
    }
    Fight(*hero);
}

// Taps at most one slot per call: the first in bar order that holds a known drug worth drinking
// now. The wait until the next potion starts only after a tap, so a look that finds nothing costs
// no time.
bool LevelAutoplay::Drink(ACTHero& hero) {
    const float now = eng::Time::time();
    const ACTHeroData* data = hero.heroData.get();
    ShortCutController* bar = ShortCutController::share();
    PackWindow* pack = PackWindow::share();
    if (now < nextDrink_ || !data || !data->heroInfo || !bar || !pack) return false;
    for (const auto& slot : bar->packGrids) {
        if (!slot || slot->isNull || slot->itemCount <= 0) continue;
        const DrugInfo* drug = pack->GetDrugInfoById(slot->childId);
        if (!drug || !AutoplayTactics::WantsDrink(drug->type == "hp", data->GetHP(), data->heroInfo->startHp,
                                                  data->GetMP(), data->heroInfo->startMp))
            continue;
        input_.Tap(&slot->gameObject());
        input_.Decide("drink", std::to_string(slot->childId), true);
        nextDrink_ = now + drinkInterval;
        return true;
    }
    return false;
}

// Entries past their time may still be in the list; the time test makes them harmless. An enemy
// listed twice stays aside until its later entry runs out.
bool LevelAutoplay::SetAside(const ACTEnemy* e) const {
    for (const auto& [who, until] : setAside_)
        if (who.get() == e && eng::Time::time() < until) return true;
    return false;
}

void LevelAutoplay::PutAside(ACTEnemy* e) {
    // Only entries whose enemy is gone are dropped here. With setAsideTime at 3, a foe put aside
    // at 10 s can be chosen again from 13 s.
    std::erase_if(setAside_, [](const auto& entry) { return !entry.first; });
    setAside_.emplace_back(eng::Ref<ACTEnemy>(e), eng::Time::time() + setAsideTime);
}

const ACTEnemy* LevelAutoplay::Striker(eng::Vector2 me, float spread, float spreadY) const {
    for (const ACTEnemy* e : FightingEnemies()) {
        if (!e->IsCurrentAnimaTag("atk") && !e->IsCurrentAnimaTag("skill")) continue;
        if (!SeenWindingUp(e)) continue;
        const eng::Vector2 p = Flat(e->transform());
        // Enemies strike only the way they face.
        const bool facingHero = (e->driction == ActorDriction::Right) == (me.x > p.x);
        if (facingHero && eng::Vector2::Distance(me, p) < e->dis_atk + spread &&
            std::fabs(p.y - me.y) < e->dis_atk_y + spreadY)
            return e;
    }
    return nullptr;
}

// Has to run before Striker is asked in the same frame, because an enemy without an entry here
// isn't seen as winding up.
void LevelAutoplay::WatchWindUps() {
    const float now = eng::Time::time();
    // Dropping an entry once the animation has left both tags gives the enemy's next blow a fresh
    // start time.
    std::erase_if(windUps_, [](const auto& w) {
        return !w.first || (!w.first->IsCurrentAnimaTag("atk") && !w.first->IsCurrentAnimaTag("skill"));
    });
    for (ACTEnemy* e : FightingEnemies()) {
        if (!e->IsCurrentAnimaTag("atk") && !e->IsCurrentAnimaTag("skill")) continue;
        // The first sighting is kept and not refreshed; its age is what SeesWindUp judges, so
        // renewing it would keep the blow unseen.
        if (std::none_of(windUps_.begin(), windUps_.end(), [e](const auto& w) { return w.first.get() == e; }))
            windUps_.emplace_back(eng::Ref<ACTEnemy>(e), now);
    }
}

bool LevelAutoplay::SeenWindingUp(const ACTEnemy* e) const {
    for (const auto& [who, since] : windUps_)
        if (who.get() == e) return AutoplayTactics::SeesWindUp(eng::Time::time() - since);
    return false;
}

// Two reasons to dodge: an enemy about to strike, or health lost this frame in bad company.
// Returns true only when the button was tapped, and the cooldown starts only then.
bool LevelAutoplay::DodgeIfPressed(ACTHero& hero, bool hurt) {
    const float now = eng::Time::time();
    HeroControl2D* hud = HeroControl2D::share();
    if (now < nextDodge_ || !hud || !hud->btn_dodge) return false;
    const eng::Vector2 me = Flat(hero.transform());
    // Neighbours count within 1.6 in all and 0.5 across the street. One at exactly the hero's x
    // counts as on the right.
    int near = 0;
    bool left = false, right = false;
    for (const ACTEnemy* e : FightingEnemies()) {
        const eng::Vector2 p = Flat(e->transform());
        if (eng::Vector2::Distance(me, p) > kCrowdReach || std::fabs(p.y - me.y) > 0.5f) continue;
        ++near;
        (p.x < me.x ? left : right) = true;
    }
    // A blow or skill about to land, the enemy's spread of reach included.
    const ACTEnemy* striking = Striker(me, kStrikeSpread, kStrikeSpreadY);
    const ACTHeroData* data = hero.heroData.get();
    // Below a quarter of the starting health, in whole numbers: of 100, 24 is low and 25 is not.
    const bool low = data && data->heroInfo && data->GetHP() * 4 < data->heroInfo->startHp;
    // Being hurt isn't enough by itself: it takes two enemies near, or a single one when health is
    // low.
    const bool crowded = hurt && (near >= 2 || (left && right) || (low && near >= 1));
    if (!crowded && !striking) return false;
    // The dodge hops backward: face the striker so that the hop takes the hero away.
    eng::Vector2 stick;
    if (striking) {
        const ActorDriction want = AutoplayTactics::FacingFor(me, hero.driction, Flat(striking->transform()));
        // The stick stays at zero when the hero already faces the striker, as a push could only
        // spoil the facing.
        if (want != hero.driction) stick.x = AutoplayTactics::kTurnPush * static_cast<float>(ToSign(want));
    }
    input_.Push(stick);
    input_.Tap(&hud->btn_dodge->gameObject());
    input_.Decide("dodge", striking ? striking->name() : std::to_string(near), true);
    nextDodge_ = now + dodgeCooldown;
    // Fight leaves the stick alone until this moment, so the turn pushed above survives until the
    // dodge is taken.
    dodgeHold_ = now + kDodgeHold;
    return true;
}

bool LevelAutoplay::Evade(ACTHero& hero) {
    // Only a standing hero can step aside; mid-blow the dodge is the way out.
    if (!hero.IsCurrentAnimaTag("idle") && !hero.IsCurrentAnimaTag("run")) return false;
    const eng::Vector2 me = Flat(hero.transform());
    // The wide margin along the street catches blows that start well outside the enemy's standing
    // reach.
    const ACTEnemy* e = Striker(me, kEvadeSpread, kEvadeSpreadY);
    if (!e) return false;
    const eng::Vector2 p = Flat(e->transform());
    // Off its line: a lunge carries a blow along the street, never across it.
    if (std::fabs(p.y - me.y) >= e->dis_atk_y + kEvadeSpreadY) return false;
    // The aim is the same distance as in the test above, so the hero goes on stepping until that
    // test lets go. With dis_atk_y 0.3 that is 0.55 off the enemy's line.
    const eng::Vector2 stick = AutoplayTactics::EvadeStick(me, p, e->dis_atk_y + kEvadeSpreadY,
                                                           GameSetting::BottomPosY, GameSetting::UpPosY);
    input_.Decide("evade", e->name());
    Walk(hero, stick);
    return true;
}

// Flees from the first bomb found within 1.8, not necessarily the nearest. A hero level with it on
// an axis goes right or up.
bool LevelAutoplay::FleeBomb(ACTHero& hero) {
    const eng::Vector2 me = Flat(hero.transform());
    for (const Bomb* b : eng::World::Get().FindObjectsOfType<Bomb>()) {
        const eng::Vector2 p = Flat(b->transform());
        if (eng::Vector2::Distance(me, p) > kBombReach) continue;
        const float away = me.x >= p.x ? 1.0f : -1.0f;
        const float v = me.y >= p.y ? 1.0f : -1.0f;
        // Away along the street and across the band at once: whichever way is open.
        Walk(hero, {away, v});
        input_.Decide("avoid", "bomb");
        return true;
    }
    return false;
}

// Pushes the stick and watches whether the hero gets anywhere. Walking should go through here and
// not straight to Push, or being blocked would go unnoticed.
void LevelAutoplay::Walk(ACTHero& hero, eng::Vector2 stick) {
    const float now = eng::Time::time();
    const eng::Vector2 me = Flat(hero.transform());
    // Only a push beyond the hero's own dead zone counts as walking; a lesser one may merely turn
    // the hero and must not start the clock.
    const bool walking =
        std::fabs(stick.x) > hero.joyoffsetSpeed_X || std::fabs(stick.y) > hero.joyoffsetSpeed_Y;
    if (!walking) {
        walkCheckAt_ = -1;
    } else if (walkCheckAt_ < 0) {
        walkCheckAt_ = now + stuckTime;
        walkCheckPos_ = me;
    } else if (now >= walkCheckAt_) {
        if (eng::Vector2::Distance(me, walkCheckPos_) < kStuckDistance) {
            // Back away from whatever holds the hero, toward the middle of the band.
            ++stuckCount_;
            backOffStick_ = {-Sign(stick.x), me.y > BandMiddle() ? -1.0f : 1.0f};
            // A push straight across the street has no x to reverse, so the side alternates: right
            // on an odd count, left on an even one.
            if (backOffStick_.x == 0) backOffStick_.x = stuckCount_ % 2 ? 1.0f : -1.0f;
            backOffUntil_ = now + backOffTime;
            input_.Decide("back_off");
            // Stuck twice on the way to one target, it gives that target up for a while so another
            // can be chosen. Progress in between doesn't clear the count; a new target does.
            if (target_ && stuckCount_ >= 2) {
                PutAside(target_.get());
                target_ = {};
                stuckCount_ = 0;
            }
            // The retreat is replayed by Fight until backOffUntil_, and the next walk starts its
            // own clock.
            walkCheckAt_ = -1;
            input_.Push(backOffStick_);
            return;
        }
        // Progress was made, so the next stretch is measured from here.
        walkCheckAt_ = now + stuckTime;
        walkCheckPos_ = me;
    }
    input_.Push(stick);
}

// Turns first and taps on a later frame, once the hero faces the spot; a blow struck before that
// would go the wrong way.
void LevelAutoplay::HitOnce(ACTHero& hero, eng::Vector2 at) {
    const eng::Vector2 me = Flat(hero.transform());
    const ActorDriction want = AutoplayTactics::FacingFor(me, hero.driction, at);
    if (hero.driction != want) {
        input_.Push({AutoplayTactics::kTurnPush * static_cast<float>(ToSign(want)), 0});
        return;
    }
    input_.Push({});
    // Standing still to strike is no failed walk.
    walkCheckAt_ = -1;
    const float now = eng::Time::time();
    HeroControl2D* hud = HeroControl2D::share();
    // The stick is already released, so the hero stands and waits out the interval between taps.
    if (now < nextAttack_ || !hud || !hud->btn_attack) return;
    input_.Tap(&hud->btn_attack->gameObject());
    nextAttack_ = now + attackInterval;
}

// Returns true when a barrel ahead is being dealt with, and the caller must then not walk this
// frame. A move straight across the street (moveDir 0) ignores barrels.
bool LevelAutoplay::FightBarrel(ACTHero& hero, float moveDir) {
    ItemManager* items = ItemManager::share();
    if (!items || moveDir == 0) return false;
    const eng::Vector2 me = Flat(hero.transform());
    for (const auto& ref : items->GetCasksList()) {
        const Casks* c = ref.get();
        if (!c || c->isBreake || !c->gameObject().activeInHierarchy()) continue;
        const eng::Vector2 p = Flat(c->transform());
        const float dx = p.x - me.x;
        // Walking right from x 2, a barrel at 3.5 is hit, one at 3.7 is still too far and one at
        // 1.5 lies behind.
        if (Sign(dx) != moveDir || std::fabs(dx) > kBarrelReach || std::fabs(p.y - me.y) > kBarrelReachY)
            continue;
        input_.Decide("barrel");
        HitOnce(hero, p);
        return true;
    }
    return false;
}

// Strikes from where the hero stands if the foe is in reach and can't hit back at once; otherwise
// walks to a spot beside it, breaking barrels on the way.
void LevelAutoplay::Approach(ACTHero& hero, ACTEnemy& foe) {
    const eng::Vector2 me = Flat(hero.transform());
    const eng::Vector2 at = Flat(foe.transform());
    // Without a Map the street has no practical ends; with one, the standing spot keeps 0.2 inside
    // them.
    float minX = -1e9f, maxX = 1e9f;
    if (const Map* map = Map::share()) {
        minX = map->mapStartPos.x + 0.2f;
        maxX = map->mapEndPos.x - 0.2f;
    }
    // Off the foe's line first when it could strike; mid-chain the blows keep it busy.
    const bool exposed =
        AutoplayTactics::Threatens(me, at, foe.dis_atk + kExposedSpread, foe.dis_atk_y + kExposedSpreadY) &&
        !hero.IsCurrentAnimaTag("atk");
    if (AutoplayTactics::InReachTurning(me, at) && !exposed) {
        const float now = eng::Time::time();
        HeroControl2D* hud = HeroControl2D::share();
        const ActorDriction want = AutoplayTactics::FacingFor(me, hero.driction, at);
        // A skill is considered only when the hero already faces the foe. Otherwise HitOnce below
        // turns the hero, and the skill gets its chance on a later frame.
        if (hud && hero.driction == want && now >= nextSkill_ && !hero.IsCurrentAnimaTag("skill")) {
            AutoplayTactics::Skills s;
            for (size_t i = 0; i < 3; ++i) {
                const SkillShortcut2D* slot = hud->Shortcut(i);
                s.ready[i] = slot && !slot->isEmpty && !slot->isOn && slot->canNextUse && slot->button &&
                             slot->button->IsInteractable();
                s.cost[i] = slot ? static_cast<int>(slot->costMp) : 0;
            }
            s.mana = hero.heroData ? hero.heroData->GetMP() : 0;
            for (const ACTEnemy* e : FightingEnemies()) {
                ++s.awake;
                if (e->enemyType == ACTEnemyType::Boss) s.bossAwake = true;
                // Counts only foes in reach the way the hero faces now, unlike the turning test
                // above, since a cast goes out without a turn.
                if (AutoplayTactics::InReach(me, hero.driction, Flat(e->transform()))) ++s.inReach;
            }
            // Zero means no skill is worth it; 1 to 3 names the button, hence the n - 1 below.
            if (const int n = AutoplayTactics::ChooseSkill(s)) {
                const eng::Button* buttons[] = {hud->btn_skill1.get(), hud->btn_skill2.get(),
                                                hud->btn_skill3.get()};
                if (const eng::Button* b = buttons[n - 1]) {
                    input_.Push({});
                    input_.Tap(&b->gameObject());
                    input_.Decide("skill", std::to_string(n), true);
                    nextSkill_ = now + skillInterval;
                    // Attack taps wait as well, so that none lands on top of the cast.
                    nextAttack_ = now + skillInterval;
                    return;
                }
            }
        }
        HitOnce(hero, at);
        return;
    }
    const eng::Vector2 spot =
        AutoplayTactics::StandSpot(me, at, minX, maxX, GameSetting::BottomPosY, GameSetting::UpPosY);
    eng::Vector2 stick =
        AutoplayTactics::StickToward(me, spot, AutoplayTactics::FacingFor(me, hero.driction, at));
    if (stick == eng::Vector2{}) {
        // At the spot: strike if the foe is in reach at all, else close in along the street.
        if (AutoplayTactics::InReachTurning(me, at)) {
            HitOnce(hero, at);
            return;
        }
        // Already on the spot but still out of reach: walk straight at the foe along x.
        stick = {Sign(at.x - me.x), 0};
    }
    if (FightBarrel(hero, Sign(stick.x))) return;
    Walk(hero, stick);
}

// Heads for the cheapest coin or potion within pickupRange along the street. Returns false when
// nothing is near or the hero stands on it, and Fight then tries the tips.
bool LevelAutoplay::Fetch(ACTHero& hero) {
    const eng::Vector2 me = Flat(hero.transform());
    bool found = false;
    eng::Vector2 best;
    float bestCost = 0;
    const char* what = "";
    auto consider = [&](const eng::Transform& t, const char* kind) {
        eng::Vector2 p = Flat(t);
        if (std::fabs(p.x - me.x) > pickupRange) return;
        // An item may lie outside the band the hero can walk in; the nearest y inside it is used,
        // or the hero would push at the edge for good.
        p.y = AutoplayTactics::ClampToBand(p.y, GameSetting::BottomPosY, GameSetting::UpPosY);
        const float c = AutoplayTactics::Cost(me, p);
        if (!found || c < bestCost) {
            found = true;
            best = p;
            bestCost = c;
            what = kind;
        }
    };
    for (const Coin* c : eng::World::Get().FindObjectsOfType<Coin>())
        consider(c->transform(), "coin");
    for (const Drug* d : eng::World::Get().FindObjectsOfType<Drug>())
        consider(d->transform(), "potion");
    if (!found) return false;
    input_.Decide("pickup", what);
    eng::Vector2 stick;
    // An axis within its tolerance gets no push, which stops the hero swinging back and forth over
    // the item.
    if (std::fabs(best.x - me.x) > AutoplayTactics::kSpotTolerance) stick.x = Sign(best.x - me.x);
    if (std::fabs(best.y - me.y) > AutoplayTactics::kLineTolerance) stick.y = Sign(best.y - me.y);
    if (stick == eng::Vector2{}) return false; // standing on it: the feet take it
    if (FightBarrel(hero, Sign(stick.x))) return true;
    Walk(hero, stick);
    return true;
}

// The first tip means ahead and the second back; with both showing, back wins. Returns false when
// there is nowhere to go, and Fight then waits.
bool LevelAutoplay::FollowTips(ACTHero& hero) {
    const eng::Vector2 me = Flat(hero.transform());
    GameManager2D* manager = GameManager2D::share();
    float dir = 0;
    if (manager && manager->goTips.size() > 1) {
        if (manager->goTips[0] && manager->goTips[0]->activeInHierarchy()) dir = 1;
        if (manager->goTips[1] && manager->goTips[1]->activeInHierarchy()) dir = -1;
    }
    const char* why = "tip";
    if (dir == 0) {
        // No tip: head for the nearest enemy still asleep.
        EnemyManager* enemies = EnemyManager::share();
        eng::Transform* group = enemies ? enemies->mEnemyParent.get() : nullptr;
        float bestDx = 0;
        for (int i = 0; group && i < group->childCount(); ++i) {
            const eng::Transform* t = group->GetChild(i);
            if (t->gameObject().activeInHierarchy()) continue;
            const float dx = t->position().x - me.x;
            // While dir is 0 any sleeper is taken; after that only one nearer along x replaces it,
            // on either side.
            if (dir == 0 || std::fabs(dx) < std::fabs(bestDx)) {
                bestDx = dx;
                dir = Sign(dx);
            }
        }
        if (dir == 0 || std::fabs(bestDx) < kTipWalkLimit) return false;
        why = "asleep";
    }
    input_.Decide("walk", std::string(dir > 0 ? "ahead" : "back") + "_" + why);
    if (FightBarrel(hero, dir)) return true;
    const float dy = BandMiddle() - me.y;
    // Drifts back to the middle of the band only when more than 0.3 off it, so the hero doesn't
    // weave.
    Walk(hero, {dir, std::fabs(dy) > 0.3f ? Sign(dy) : 0.0f});
    return true;
}

void LevelAutoplay::Fight(ACTHero& hero) {
    const float now = eng::Time::time();
    input_.SetHeroAt(Flat(hero.transform()));
    const int hp = hero.heroData ? hero.heroData->GetHP() : 0;
    // lastHp_ starts at -1, so the first frame can't count as hurt. It is updated on each call, so
    // hurt holds for just the one frame in which health fell.
    const bool hurt = lastHp_ >= 0 && hp < lastHp_;
    lastHp_ = hp;
    // Mid-skill, mid-dodge or flinching, the buttons would do nothing.
    if (hero.IsCurrentAnimaTag("skill") || hero.IsCurrentAnimaTag("dodge") ||
        hero.IsCurrentAnimaTag("damage") || hero.IsCurrentAnimaTag("bigDamage")) {
        input_.Push({});
        walkCheckAt_ = -1;
        return;
    }
    // A dodge tapped last frame is taken this one: the stick must not turn the hero meanwhile,
    // or the hop goes the wrong way.
    if (now < dodgeHold_ && !hero.IsCurrentAnimaTag("dodge")) return;
    if (Drink(hero)) return;
    WatchWindUps();
    if (DodgeIfPressed(hero, hurt)) return;
    // Comes after the dodge, which may break off a retreat, but before evading and choosing a
    // target, which would steer against it.
    if (now < backOffUntil_) {
        input_.Push(backOffStick_);
        return;
    }
    if (Evade(hero) || FleeBomb(hero)) return;

    const eng::Vector2 me = Flat(hero.transform());
    std::vector<ACTEnemy*> enemies;
    std::vector<AutoplayTactics::Foe> foes;
    int current = -1;
    for (ACTEnemy* e : FightingEnemies()) {
        // enemies and foes are filled in step, so the index ChooseTarget returns fits both. Foes
        // put aside stay in the list, flagged as not to be chosen.
        if (e == target_.get()) current = static_cast<int>(foes.size());
        enemies.push_back(e);
        foes.push_back({Flat(e->transform()), !SetAside(e)});
    }
    const int chosen = AutoplayTactics::ChooseTarget(me, foes, current);
    if (chosen < 0) {
        target_ = {};
        if (!Fetch(hero) && !FollowTips(hero)) {
            input_.Decide("wait");
            // A zero stick through Walk stops the hero and clears the stuck clock too.
            Walk(hero, {});
        }
        return;
    }
    ACTEnemy* foe = enemies[chosen];
    if (foe != target_.get()) {
        target_ = foe;
        targetSince_ = now;
        targetHp_ = foe->hp;
        stuckCount_ = 0;
        input_.Decide("target", foe->name());
    } else if (foe->hp < targetHp_) {
        targetHp_ = foe->hp;
        targetSince_ = now;
    } else if (now - targetSince_ > targetTimeout) {
        PutAside(foe);
        target_ = {};
        input_.Decide("give_up", foe->name());
        return;
    }
    Approach(hero, *foe);
}
