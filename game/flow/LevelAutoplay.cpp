/*
 * Plays a level unattended when the autoplay run flag is set, by pushing the on-screen stick and
 * queuing taps and drags that the script pointer carries out before a later frame. An update goes
 * through windows, tutorial, knapsack visit and fight in that order, and the first of them to
 * claim the frame ends it. The fight reads the scene afresh, while AutoplayTactics makes the
 * numeric choices. Between frames the component keeps its timers, the current target, enemies set
 * aside and blows being watched. Window, tutorial and shop timers run on unscaled time; fight
 * timers run on game time.
 */
#include "game/flow/LevelAutoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EventLog.h"
#include "engine/core/RunFlags.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScriptPointer.h"
#include "game/actors/ACTEnemy.h"
#include "game/actors/ACTHero.h"
#include "game/actors/ACTHeroData.h"
#include "game/flow/AutoplayTactics.h"
#include "game/flow/GameManager2D.h"
#include "game/flow/GameSetting.h"
#include "game/knapsack/AttrWindow2D.h"
#include "game/knapsack/HeroControl2D.h"
#include "game/knapsack/Knapsack.h"
#include "game/knapsack/PackGrid.h"
#include "game/knapsack/PackWindow.h"
#include "game/knapsack/ShopItem2D.h"
#include "game/knapsack/ShopWindow2D.h"
#include "game/knapsack/ShortCutController.h"
#include "game/knapsack/SkillItem2D.h"
#include "game/knapsack/SkillShortcut2D.h"
#include "game/level/Bomb.h"
#include "game/level/Casks.h"
#include "game/level/CharacterManager.h"
#include "game/level/Coin.h"
#include "game/level/Drug.h"
#include "game/level/EnemyManager.h"
#include "game/level/ItemManager.h"
#include "game/level/Map.h"
#include "game/menus/UIGameReslut.h"
#include "game/presentation/Dialogue.h"

namespace {
// Nothing here reads this constant; its initialiser does the registering, and the fields listed
// are the tunable waits, ranges and limits.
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

// Names the chat window may go by; it is looked up, not linked.
constexpr const char* kChatNames[] = {"ChatWindow", "Chat"};
// The knapsack as the tutorial needs it, likewise by name.
constexpr const char* kKnapsackButton = "btn_Shop";
constexpr const char* kKnapsackName = "Knapsack";
constexpr const char* kKnapsackClose = "btn_close";
// Compared with the distance covered during one stuckTime of walking; less than this counts as
// blocked.
constexpr float kStuckDistance = 0.15f;
constexpr int kMaxVisitSteps = 80;
constexpr float kSlideInWait = 0.8f;
// Game-time seconds, counted from the first frame in which the hero can act.
constexpr float kBannerWait = 2.5f;
constexpr float kDragWait = 1.2f;
constexpr float kCrowdReach = 1.6f;
constexpr float kBarrelReach = 1.6f;
constexpr float kBarrelReachY = 0.5f;
constexpr float kBombReach = 1.8f;
// With no tip showing, a sleeping enemy nearer than this along the street gives no direction to
// walk in.
constexpr float kTipWalkLimit = 1.0f;
// Margins on an enemy's own reach: within the first a blow is about to land (dodge), within
// the second a standing hero steps out of its way.
constexpr float kStrikeSpread = 0.35f;
// The two spreads are added to an enemy's own dis_atk and dis_atk_y. With a dis_atk of 1.0, the
// dodge looks within 1.35 and the side step within 2.6.
constexpr float kStrikeSpreadY = 0.08f;
constexpr float kEvadeSpread = 1.6f;
constexpr float kEvadeSpreadY = 0.25f;
// Standing this near an enemy's reach the hero moves off its line before it strikes again.
constexpr float kExposedSpread = 0.45f;
constexpr float kExposedSpreadY = 0.12f;
// A dodge tap is taken a frame later; the stick holds still that long.
constexpr float kDodgeHold = 0.1f;

eng::Vector2 Flat(const eng::Transform& t) {
    const eng::Vector3 p = t.position();
    return {p.x, p.y};
}

// Climbs the parents and puts each name in front, since the script pointer is given paths and not
// objects. A "close" under "Dialogue" under "UI" under "Canvas" becomes
// "Canvas/UI/Dialogue/close".
std::string PathOf(const eng::SceneObject& o) {
    std::string path = o.name;
    for (const eng::SceneObject* p = o.parent(); p; p = p->parent())
        path = p->name + "/" + path;
    return path;
}

// A null parent or a path that is not found both give null, so the result can go straight into
// Tap, which ignores null.
eng::SceneObject* Child(eng::SceneObject* o, const char* path) {
    if (!o) return nullptr;
    eng::Transform* t = o->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// Zero stays zero, so a stick axis built from an exact match in position stays centred.
float Sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

float BandMiddle() {
    return (GameSetting::BottomPosY + GameSetting::UpPosY) / 2;
}

// Inactive enemies are still asleep, and challenge bosses are dealt with by their chat in
// HandleWindows, so neither may become a target or count as a threat.
bool Fighting(const ACTEnemy& e) {
    return e.gameObject().activeInHierarchy() && !e.isDead && !e.isChallenge;
}

// The enemies that fight now, from the character registry.
std::vector<ACTEnemy*> FightingEnemies() {
    // These raw pointers are for use within the current frame. What has to last longer, as in
    // windUps_ and setAside_, is held in a Ref and tested before use.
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

// Start tests the flag again and returns before it adds its hooks, so in an ordinary run OnDestroy
// finds hooked_ false and no stick to release.
void LevelAutoplay::Awake() {
    if (!eng::RunFlags::autoplay) SetEnabled(false);
}

void LevelAutoplay::Start() {
    if (!eng::RunFlags::autoplay) return;
    if (GameManager2D* manager = GameManager2D::share()) stick_ = manager->myJoystick;
    if (!stick_) stick_ = eng::World::Get().FindObjectOfType<eng::Joystick>();
    // The hook captures a Ref and not a bare this, and tests it on the call, because the world
    // holds the hook independently of this component.
    eng::Ref<LevelAutoplay> self(this);
    eng::World::Hooks hooks;
    hooks.beforeFrame = [self] {
        if (self) self->FlushTaps();
    };
    hooks_ = eng::World::Get().AddHooks(std::move(hooks));
    hooked_ = true;
}

// Hooks are removed only if Start added them, and the scripted axes are cleared so that the stick
// is not left pushed after the component has gone.
void LevelAutoplay::OnDestroy() {
    if (hooked_) eng::World::Get().RemoveHooks(hooks_);
    hooked_ = false;
    if (stick_) stick_->SetScriptedAxes({});
}

// Null and inactive objects are dropped silently, which lets callers pass a lookup result
// unchecked. The test is made when the tap is queued; the object is addressed by its path when the
// tap runs.
void LevelAutoplay::Tap(const eng::SceneObject* o) {
    if (o && o->activeInHierarchy()) TapPath(PathOf(*o));
}

void LevelAutoplay::TapPath(const std::string& path) {
    pendingTaps_.push_back({"tap", {path}});
}

// Both ends must be active when the drag is queued, or nothing is queued at all.
void LevelAutoplay::Drag(const eng::SceneObject* from, const eng::SceneObject* to) {
    if (from && to && from->activeInHierarchy() && to->activeInHierarchy())
        pendingTaps_.push_back({"drag", {PathOf(*from), PathOf(*to)}});
}

// Runs from the beforeFrame hook. The queue is swapped out first, so a tap queued while these run
// waits for the next flush and cannot disturb the vector being walked.
void LevelAutoplay::FlushTaps() {
    std::vector<PointerAction> taps;
    taps.swap(pendingTaps_);
    for (const PointerAction& a : taps)
        eng::ScriptPointer::Get().Run(a.verb, a.args);
}

// Logs a decision only when it differs from the last one, so a target chased for a hundred frames
// gives one entry. Callers pass always for acts that count singly, such as two taps on the same
// upgrade. The position comes from heroAt_, which Fight refreshes, so window and shop entries
// carry the place of the last fight frame. An x of 1.2345 is logged as 1.23.
void LevelAutoplay::Decide(const std::string& what, const std::string& subject, bool always) {
    const std::string key = what + "|" + subject;
    if (key == lastDecision_ && !always) return;
    lastDecision_ = key;
    // Where the hero stood, to the centimetre: enough to follow a run.
    const double x = std::round(heroAt_.x * 100) / 100, y = std::round(heroAt_.y * 100) / 100;
    if (subject.empty())
        eng::EventLog::Record("autoplay", {{"do", what}, {"x", x}, {"y", y}});
    else
        eng::EventLog::Record("autoplay", {{"do", what}, {"on", subject}, {"x", x}, {"y", y}});
}

// Sends a value only when it changes. A push made while the stick is disabled is recorded as zero,
// so the same direction asked for after it is enabled again counts as a change and is sent.
void LevelAutoplay::Push(eng::Vector2 stick) {
    // A disabled stick cannot be pushed.
    if (stick_ && !stick_->enableInput) stick = {};
    if (stick == pushed_) return;
    pushed_ = stick;
    if (stick_) stick_->SetScriptedAxes(stick);
}

void LevelAutoplay::Update() {
    // Windows come first because they can stop the play below them; the stick is let go so that
    // the hero does not walk on meanwhile.
    if (HandleWindows()) {
        Push({});
        return;
    }
    // The stick is not released here: the first tutorial step holds it to the right and the second
    // lets it go.
    if (Tutorial()) return;
    // Once opened, the knapsack pauses the game: the visit runs on by itself.
    if (visit_ != Visit::Waiting && visit_ != Visit::Done && Shopping()) {
        Push({});
        return;
    }
    CharacterManager* characters = CharacterManager::share();
    ACTHero* hero = characters ? characters->currentACTHero.get() : nullptr;
    GameManager2D* manager = GameManager2D::share();
    const bool course = manager && manager->isCourse;
    if (!hero || hero->isDead || !(GameSetting::isGame || course) || !hero->canControl) {
        Push({});
        // Drops any running stuck check, so that time spent without control is not taken for being
        // blocked.
        walkCheckAt_ = -1;
        return;
    }
    // The visit waits for the fight's banner to have gone: it lies over the panel.
    if (fightSince_ < 0) fightSince_ = eng::Time::time();
    // Until the banner time has passed the hero simply fights on. After that Shopping takes the
    // frames until its visit is done, and from then on returns false at once.
    if (GameSetting::isGame && eng::Time::time() - fightSince_ >= kBannerWait && Shopping()) {
        Push({});
        return;
    }
    Fight(*hero);
}

bool LevelAutoplay::Tutorial() {
    // The tutorial holds the fight until the knapsack has been opened and closed; its tips
    // ask for the stick, the attack, the first skill and the dodge first, as a player does.
    GameManager2D* manager = GameManager2D::share();
    // Hands control back as soon as GameSetting::isGame is true, whatever step has been reached.
    if (!manager || !manager->isCourse || GameSetting::isGame) return false;
    const float now = eng::Time::unscaledTime();
    // Waiting between steps still claims the frame, which keeps the shop visit and the fight from
    // running during the lessons.
    if (now < nextTutorialStep_) return true;
    nextTutorialStep_ = now + panelWait;
    HeroControl2D* hud = HeroControl2D::share();
    // The counter moves on whether or not the step finds its button, so a HUD button that is
    // absent is skipped and not waited for.
    const int step = tutorialStep_++;
    switch (step) {
    case 0:
        Push({1, 0}); // let go at the next step: the stick's move ends
        break;
    case 1:
        Push({});
        if (hud && hud->btn_attack) Tap(&hud->btn_attack->gameObject());
        break;
    case 2:
        if (hud && hud->btn_skill1) Tap(&hud->btn_skill1->gameObject());
        break;
    case 3:
        if (hud && hud->btn_dodge) Tap(&hud->btn_dodge->gameObject());
        break;
    default: {
        // The knapsack lessons, by the paths the tutorial's own tips point at.
        struct Lesson {
            const char* verb;
            const char* path;
            const char* to;
            float wait; // real seconds until the next step
        };
        static constexpr Lesson kLessons[] = {
            {"tap", "Canvas/UI/btn_Shop", nullptr, 0.7f},
            {"tap", "Canvas/Knapsack/Pages/Shop/Items/ShopItem2002/buy", nullptr, 0.5f},
            {"tap", "Canvas/UI/Dialogue/close", nullptr, 0.5f},
            {"tap", "Canvas/Knapsack/Tabs/Skill", nullptr, 0.5f},
            {"tap", "Canvas/Knapsack/Pages/Skill/List/SkillItem2002/btn", nullptr, 0.5f},
            {"tap", "Canvas/Knapsack/Tabs/Attr", nullptr, 0.5f},
            {"tap", "Canvas/Knapsack/Pages/Attr/Hp/btn_add", nullptr, 0.5f},
            {"tap", "Canvas/Knapsack/Pages/Attr/btn_ok", nullptr, 0.5f},
            {"tap", "Canvas/Knapsack/Tabs/Pack", nullptr, 0.5f},
            {"drag", "Canvas/Knapsack/Pages/Pack/Grid0", "Canvas/UI/QuickBar/Slot8", 1.2f},
            {"tap", "Canvas/UI/QuickBar/Slot8", nullptr, 1.0f},
            {"tap", "Canvas/UI/btn_Shop", nullptr, 1.0f},
        };
        // Steps 0 to 3 have their own cases, so step 4 is lesson 0 and step 15 is lesson 11, the
        // last in the table. From step 16 the index is past the end and the closing branch below
        // takes over.
        const size_t lesson = static_cast<size_t>(step - 4);
        if (lesson < std::size(kLessons)) {
            const Lesson& l = kLessons[lesson];
            if (l.to)
                pendingTaps_.push_back({l.verb, {l.path, l.to}});
            else
                TapPath(l.path);
            // Replaces the panelWait set above with the lesson's own wait.
            nextTutorialStep_ = now + l.wait;
            break;
        }
        // Until the tutorial lets go: the knapsack's close button, looked up by name.
        Tap(Child(eng::World::Get().Find(kKnapsackName), kKnapsackClose));
        // Undoes the increment, so this same step comes round again after panelWait and the close
        // button keeps being tapped until the guard at the top lets go.
        tutorialStep_ = step;
        break;
    }
    }
    Decide("tutorial", std::to_string(step));
    return true;
}

// Returns true while the visit owns the frame, including its waits, and false once it is over. It
// paces the steps, gives up when they take too long and clears notices, then leaves one action to
// ShopStep.
bool LevelAutoplay::Shopping() {
    if (visit_ == Visit::Done) return false;
    const float now = eng::Time::unscaledTime();
    if (visit_ == Visit::Waiting) {
        // The first call only arms the visit; the open button is tapped after knapsackWait, on a
        // later call.
        visit_ = Visit::Open;
        nextVisitStep_ = now + knapsackWait;
        Decide("shop", {}, true);
        return true;
    }
    if (now < nextVisitStep_) return true;
    // Set before the step runs, so that a step needing longer, such as the slide-in or a drag, can
    // overwrite it.
    nextVisitStep_ = now + knapsackWait;
    Knapsack* knapsack = Knapsack::share();
    // A tap that keeps missing must not hold the level forever.
    if (!knapsack || ++visitTries_ > kMaxVisitSteps) {
        // The first 80 steps run normally. From step 81 the stage is forced to Close, which ends
        // at once if the panel is not showing and otherwise taps its close button. At step 161, or
        // without a knapsack, the visit is dropped so that the fight can go on.
        Decide("shop_gave_up");
        visit_ = Visit::Close;
        if (!knapsack || visitTries_ > 2 * kMaxVisitSteps) {
            visit_ = Visit::Done;
            return false;
        }
    }
    // A notice over the panel is put away first.
    if (Dialogue* notice = Dialogue::share())
        if (notice->transform().localScale.x > 0.01f) {
            // Between the two scales the notice is still growing or shrinking, so the step waits
            // without a tap; only a full-sized notice has its close button tapped.
            if (notice->transform().localScale.x > 0.99f) Tap(Child(&notice->gameObject(), "close"));
            return true;
        }
    return ShopStep(&knapsack->gameObject());
}

// Takes at most one action per call and returns false once the visit is over. Opening, tab
// changes, buying and stocking read the current state again on the next call, so a tap that did
// not land is repeated rather than assumed done. Shopping has already checked that the knapsack
// exists.
bool LevelAutoplay::ShopStep(eng::SceneObject* knap) {
    Knapsack* knapsack = Knapsack::share();
    GameManager2D* manager = GameManager2D::share();
    ShopWindow2D* shop = ShopWindow2D::share();
    const float now = eng::Time::unscaledTime();
    // In any stage after Open a hidden panel means that the visit has ended, whoever closed it.
    // Open is excepted because the panel is not up yet.
    if (visit_ != Visit::Open && !knapsack->isShow) {
        // Closed by the last drag, or by the close button.
        Decide("shop_done", {}, true);
        visit_ = Visit::Done;
        return false;
    }
    // The pages all stay on; the one in front has full scale.
    auto shown = [](const eng::Ref<eng::SceneObject>& page) {
        return page && page->activeInHierarchy() && page->transform().localScale.x > 0.99f;
    };
    // The cheapest skill still for sale, whether or not it can be paid for.
    ShopItem2D* forSale = nullptr;
    // Only a strictly lower price replaces the choice, so the earlier of two equal prices is kept.
    // The Attrs stage uses the result too, to decide how much money to hold back.
    if (shop)
        for (const auto& item : shop->shopItemList)
            if (item && !item->isBuy && (!forSale || item->costMoney < forSale->costMoney))
                forSale = item.get();
    switch (visit_) {
    case Visit::Open:
        if (knapsack->isShow) {
            visit_ = Visit::Shop;
            nextVisitStep_ = now + kSlideInWait; // the panel slides in
        } else {
            // Tapped again on later steps until isShow is set; the lookup by name serves when the
            // knapsack has no button reference.
            Tap(knapsack->btn_open ? &knapsack->btn_open->gameObject()
                                   : eng::World::Get().Find(kKnapsackButton));
        }
        return true;
    case Visit::Shop:
        // Since forSale is the cheapest, being short of its price ends the buying. With 400 coins
        // and prices of 300 and 500, the first is bought, and with 100 left the 500 sends the
        // visit on to the skills. While the cards are still moving, the step passes without a tap.
        if (!forSale || !manager || forSale->costMoney > manager->myMoney) {
            visit_ = Visit::Skills;
        } else if (!shown(knapsack->shopWindow)) {
            Tap(Child(knap, "Tabs/Shop"));
        } else if (shop->isTweening) {
        } else if (forSale->order != 1) {
            // Only the card in front takes the buy tap.
            Tap(Child(knap, "Pages/Shop/btn_next"));
        } else {
            Tap(Child(&forSale->gameObject(), "buy"));
            Decide("buy", std::to_string(forSale->skillId), true);
        }
        return true;
    case Visit::Skills: {
        if (!shown(knapsack->skillWindow)) {
            Tap(Child(knap, "Tabs/Skill"));
            return true;
        }
        // Counts the empty slots among the three skill shortcuts. One skill is loaded per step
        // while a slot is free, and the visit moves on when no slot is free or no unlocked,
        // visible skill is found.
        int free = 0;
        if (HeroControl2D* hud = HeroControl2D::share())
            for (size_t i = 0; i < 3; ++i)
                if (const SkillShortcut2D* slot = hud->Shortcut(i); slot && slot->isEmpty) ++free;
        for (const SkillItem2D* item : eng::World::Get().FindObjectsOfType<SkillItem2D>()) {
            if (free == 0 || item->isLocking || !item->gameObject().activeInHierarchy()) continue;
            // Child takes a non-const object and the loop holds a const item. The cast only serves
            // the lookup, as the tap itself goes by path.
            Tap(Child(const_cast<eng::SceneObject*>(&item->gameObject()), "btn"));
            Decide("load", std::to_string(item->_skillInfo.id), true);
            return true;
        }
        visit_ = Visit::Attrs;
        return true;
    }
    case Visit::Attrs: {
        AttrWindow2D* attrs = AttrWindow2D::share();
        if (!shown(knapsack->attrWindow) || !attrs) {
            Tap(Child(knap, "Tabs/Attr"));
            return true;
        }
        // The order must match the four costs handed to PlanUpgrades below, because the planned
        // numbers index this table.
        static constexpr const char* kRows[] = {"Hp", "Mp", "Atk", "Def"};
        // Planned once per visit, from the money left after the purchases. Planning again after
        // each tap would start a new list and lose track of how many taps remain.
        if (!upgradesPlanned_) {
            upgradesPlanned_ = true;
            const HeroInfo* info = attrs->info;
            const int money = manager ? manager->myMoney : 0;
            if (info) {
                const int budget = money - AutoplayTactics::Reserve(money, forSale ? forSale->costMoney : 0);
                upgrades_ = AutoplayTactics::PlanUpgrades(
                    budget, {info->costHPMoney, info->costMPMoney, info->costAtkMoney, info->costDefMoney},
                    info->defend, AttrWindow2D::kMaxDefend, upgradeTaps);
                // Steps take from the back, so the reversal restores the planned order: a plan of
                // 2, 2, 0 is stored as 0, 2, 2 and taps Atk, Atk and then Hp.
                std::reverse(upgrades_.begin(), upgrades_.end());
            }
            // With nothing planned, btn_ok is left alone and the visit goes straight to the pack.
            if (upgrades_.empty()) {
                visit_ = Visit::Pack;
                return true;
            }
        }
        if (!upgrades_.empty()) {
            const int row = upgrades_.back();
            upgrades_.pop_back();
            Tap(Child(knap, (std::string("Pages/Attr/") + kRows[row] + "/btn_add").c_str()));
            Decide("upgrade", kRows[row], true);
            return true;
        }
        // Reached only after a plan with at least one entry has been tapped through, since an
        // empty plan has already moved on above.
        Tap(Child(knap, "Pages/Attr/btn_ok"));
        Decide("upgrade_ok", {}, true);
        visit_ = Visit::Pack;
        return true;
    }
    case Visit::Pack: {
        PackWindow* pack = PackWindow::share();
        ShortCutController* bar = ShortCutController::share();
        if (!pack || !bar) {
            visit_ = Visit::Close;
            return true;
        }
        // A potion kind already on the bar is left in the pack: that slot is refilled from it.
        PackGrid* from = nullptr;
        PackGrid* to = nullptr;
        // Finds the first stocked grid whose kind is not on the bar and pairs it with the first
        // empty slot. With kinds A and B in the pack and a bar of A and one empty slot, A is
        // passed over and B goes into the empty slot. The search starts over after each drag.
        for (const auto& g : pack->grids) {
            if (!g || g->isNull || g->itemCount <= 0) continue;
            bool onBar = false;
            PackGrid* empty = nullptr;
            for (const auto& slot : bar->packGrids) {
                if (!slot) continue;
                if (!slot->isNull && slot->childId == g->childId) onBar = true;
                if (slot->isNull && !empty) empty = slot.get();
            }
            if (!onBar && empty) {
                from = g.get();
                to = empty;
                break;
            }
        }
        // Either the kinds in the pack are on the bar already or the bar has no empty slot.
        if (!from) {
            visit_ = Visit::Close;
            return true;
        }
        // The tab is changed only once there is something to drag, so a visit with nothing to
        // stock skips this page.
        if (!shown(knapsack->packWindow)) {
            Tap(Child(knap, "Tabs/Pack"));
            return true;
        }
        Drag(&from->gameObject(), &to->gameObject());
        Decide("stock", std::to_string(from->childId), true);
        nextVisitStep_ = now + kDragWait;
        return true;
    }
    case Visit::Close:
        // The stage does not end the visit itself; the check at the top of this method does, once
        // it finds the panel hidden.
        Tap(knapsack->btn_close ? &knapsack->btn_close->gameObject() : Child(knap, kKnapsackClose));
        return true;
    default:
        return false;
    }
}

// Taps the first bar slot whose drug AutoplayTactics wants at the present HP and MP, and then
// waits drinkInterval before another. Returning true ends the fight frame, so the stick keeps its
// last push and no other button is tapped.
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
        Tap(&slot->gameObject());
        Decide("drink", std::to_string(slot->childId), true);
        nextDrink_ = now + drinkInterval;
        return true;
    }
    return false;
}

// The names are in order of preference: the first one that exists and is interactable is tapped,
// and the rest are not tried.
bool LevelAutoplay::TapWindowButton(eng::SceneObject* window, const std::vector<const char*>& names) {
    for (const char* name : names) {
        eng::SceneObject* o = Child(window, name);
        auto* button = o ? o->GetComponent<eng::Button>() : nullptr;
        if (!button || !button->IsInteractable()) continue;
        Tap(o);
        // Logs only the last part of the path, "btn_ok" for "Frame/btn_ok". For a name without a
        // slash, rfind gives npos, adding one wraps it to zero, and the whole name is kept.
        eng::EventLog::Record("autoplay",
                              {{"press", std::string(name).substr(std::string(name).rfind('/') + 1)}});
        return true;
    }
    return false;
}

// Returns true while a window, a chat or the end of the level holds the play, even on frames in
// which nothing is tapped. The chat, video and results taps share nextWindowTap_, so they keep
// their distance from one another.
bool LevelAutoplay::HandleWindows() {
    const float now = eng::Time::unscaledTime();
    // A visiting boss that has reached its chat talks until the chat window is tapped
    // through; the window itself stays on the canvas between chats.
    bool talking = false;
    for (const ACTEnemy* e : eng::World::Get().FindObjectsOfType<ACTEnemy>())
        talking = talking || (e->isChallenge && e->challengState == ACTEnemy::BossChallengeState::Chat);
    if (talking) {
        for (const char* name : kChatNames)
            if (eng::SceneObject* chat = eng::World::Get().Find(name)) {
                if (now >= nextWindowTap_) {
                    Tap(chat);
                    Decide("chat");
                    nextWindowTap_ = now + panelWait;
                }
                break;
            }
        // The hero is held even if no window was found under either name, as the boss is still in
        // its chat state.
        return true;
    }
    GameManager2D* manager = GameManager2D::share();
    if (!manager) return false;
    eng::SceneObject* video = manager->showVedioWindow.get();
    if (video && video->activeInHierarchy()) {
        // A tap time older than one panelWait means that no window was being handled just now, so
        // the window is given that long before the first tap. With a wait of 1 and a last time of
        // 0, a window seen at 10 is first tapped at 11 and then at 12.
        if (nextWindowTap_ < now - panelWait) nextWindowTap_ = now + panelWait; // just opened
        if (now >= nextWindowTap_) {
            // Revive when offered; when the video cannot be had, the window's way out.
            TapWindowButton(video, {"Frame/btn_revive", "Frame/btn_ok", "Frame/btn_retry", "Frame/btn_menu"});
            nextWindowTap_ = now + panelWait;
        }
        return true;
    }
    // From here on the level has ended, so each path below returns true and the hero stays still
    // while the results panel appears.
    if (manager->gameState == GameState::Gaming) return false;
    UIGameReslut* results = UIGameReslut::share();
    if (!results || !results->gameObject().activeInHierarchy()) return true;
    // The panel grows in; a tap before it has grown would miss its button.
    if (results->transform().localScale.x < 0.99f) return true;
    // The results wait counts from the first frame in which the panel is fully grown, not from the
    // end of the level.
    if (resultsSeenAt_ < 0) resultsSeenAt_ = now;
    if (now - resultsSeenAt_ >= resultsWait && now >= nextWindowTap_) {
        TapWindowButton(&results->gameObject(), {"Frame/btn_continue"});
        // Twice the usual pause before the button is tried again.
        nextWindowTap_ = now + 2 * panelWait;
    }
    return true;
}

// An expired entry simply stops counting. If an enemy has several entries, one that is still
// running is enough.
bool LevelAutoplay::SetAside(const ACTEnemy* e) const {
    for (const auto& [who, until] : setAside_)
        if (who.get() == e && eng::Time::time() < until) return true;
    return false;
}

// Entries whose enemy has gone are swept out here; expired ones may stay, since SetAside compares
// their time.
void LevelAutoplay::PutAside(ACTEnemy* e) {
    std::erase_if(setAside_, [](const auto& entry) { return !entry.first; });
    setAside_.emplace_back(eng::Ref<ACTEnemy>(e), eng::Time::time() + setAsideTime);
}

// Returns the first match in registry order, not the nearest. An enemy qualifies when it is in an
// attack or skill animation, its wind-up has been noticed, it faces the hero, and the hero is
// within its reach plus both spreads.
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

// Notes when an enemy was first seen in an attack or skill animation and forgets it when the
// animation ends, so its next blow is timed anew. Fight must call this before Striker is used,
// because an enemy without an entry is not treated as striking.
void LevelAutoplay::WatchWindUps() {
    const float now = eng::Time::time();
    std::erase_if(windUps_, [](const auto& w) {
        return !w.first || (!w.first->IsCurrentAnimaTag("atk") && !w.first->IsCurrentAnimaTag("skill"));
    });
    for (ACTEnemy* e : FightingEnemies()) {
        if (!e->IsCurrentAnimaTag("atk") && !e->IsCurrentAnimaTag("skill")) continue;
        if (std::none_of(windUps_.begin(), windUps_.end(), [e](const auto& w) { return w.first.get() == e; }))
            windUps_.emplace_back(eng::Ref<ACTEnemy>(e), now);
    }
}

// An enemy that is not on the list counts as unseen; otherwise the seconds since it was first
// noticed decide.
bool LevelAutoplay::SeenWindingUp(const ACTEnemy* e) const {
    for (const auto& [who, since] : windUps_)
        if (who.get() == e) return AutoplayTactics::SeesWindUp(eng::Time::time() - since);
    return false;
}

// Dodges for either of two reasons: a noticed blow within close reach, or being hurt this frame in
// a crowd. Both are subject to dodgeCooldown, and without a dodge button nothing is done.
bool LevelAutoplay::DodgeIfPressed(ACTHero& hero, bool hurt) {
    const float now = eng::Time::time();
    HeroControl2D* hud = HeroControl2D::share();
    if (now < nextDodge_ || !hud || !hud->btn_dodge) return false;
    const eng::Vector2 me = Flat(hero.transform());
    int near = 0;
    bool left = false, right = false;
    for (const ACTEnemy* e : FightingEnemies()) {
        const eng::Vector2 p = Flat(e->transform());
        // A neighbour must be near overall and also within 0.5 across the street, so enemies on
        // another line do not make a crowd.
        if (eng::Vector2::Distance(me, p) > kCrowdReach || std::fabs(p.y - me.y) > 0.5f) continue;
        ++near;
        (p.x < me.x ? left : right) = true;
    }
    // A blow or skill about to land, the enemy's spread of reach included.
    const ACTEnemy* striking = Striker(me, kStrikeSpread, kStrikeSpreadY);
    const ACTHeroData* data = hero.heroData.get();
    // Below a quarter of the starting HP, tested without a division that would round: out of 100,
    // 24 gives 96 and is low, while 25 gives 100 and is not.
    const bool low = data && data->heroInfo && data->GetHP() * 4 < data->heroInfo->startHp;
    // Two neighbours are enough once the hero has been hurt; a single one is enough only when HP
    // is low as well.
    const bool crowded = hurt && (near >= 2 || (left && right) || (low && near >= 1));
    if (!crowded && !striking) return false;
    // The dodge hops backward: face the striker so that the hop takes the hero away.
    eng::Vector2 stick;
    if (striking) {
        const ActorDriction want = AutoplayTactics::FacingFor(me, hero.driction, Flat(striking->transform()));
        if (want != hero.driction) stick.x = AutoplayTactics::kTurnPush * static_cast<float>(ToSign(want));
    }
    Push(stick);
    Tap(&hud->btn_dodge->gameObject());
    Decide("dodge", striking ? striking->name() : std::to_string(near), true);
    nextDodge_ = now + dodgeCooldown;
    // Until this time Fight returns without touching the stick, so the facing pushed above still
    // holds when the queued tap arrives.
    dodgeHold_ = now + kDodgeHold;
    return true;
}

bool LevelAutoplay::Evade(ACTHero& hero) {
    // Only a standing hero can step aside; mid-blow the dodge is the way out.
    if (!hero.IsCurrentAnimaTag("idle") && !hero.IsCurrentAnimaTag("run")) return false;
    const eng::Vector2 me = Flat(hero.transform());
    // The spreads here are wider than the dodge's, so a free hero starts walking off the line
    // earlier. DodgeIfPressed has had its turn before this in the frame, so a closer blow reaches
    // here only if that declined, for instance during its cooldown.
    const ACTEnemy* e = Striker(me, kEvadeSpread, kEvadeSpreadY);
    if (!e) return false;
    const eng::Vector2 p = Flat(e->transform());
    // Off its line: a lunge carries a blow along the street, never across it.
    if (std::fabs(p.y - me.y) >= e->dis_atk_y + kEvadeSpreadY) return false;
    const eng::Vector2 stick = AutoplayTactics::EvadeStick(me, p, e->dis_atk_y + kEvadeSpreadY,
                                                           GameSetting::BottomPosY, GameSetting::UpPosY);
    Decide("evade", e->name());
    Walk(hero, stick);
    return true;
}

bool LevelAutoplay::FleeBomb(ACTHero& hero) {
    const eng::Vector2 me = Flat(hero.transform());
    for (const Bomb* b : eng::World::Get().FindObjectsOfType<Bomb>()) {
        const eng::Vector2 p = Flat(b->transform());
        if (eng::Vector2::Distance(me, p) > kBombReach) continue;
        // An exact tie in position goes to the positive side, so the stick is not left at zero on
        // top of a bomb. With the hero at 1.5 and the bomb at 2, the push is to the left.
        const float away = me.x >= p.x ? 1.0f : -1.0f;
        const float v = me.y >= p.y ? 1.0f : -1.0f;
        // Away along the street and across the band at once: whichever way is open.
        Walk(hero, {away, v});
        Decide("avoid", "bomb");
        return true;
    }
    return false;
}

// Pushes the stick and watches whether the hero gets anywhere. A negative walkCheckAt_ means that
// no check is running; otherwise the position noted at its start is compared once stuckTime is
// over. Pushes within the hero's own stick thresholds do not count as walking.
void LevelAutoplay::Walk(ACTHero& hero, eng::Vector2 stick) {
    const float now = eng::Time::time();
    const eng::Vector2 me = Flat(hero.transform());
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
            // A push straight up or down has no sideways part to reverse, so the side alternates
            // with the count: right the first time, left the second.
            if (backOffStick_.x == 0) backOffStick_.x = stuckCount_ % 2 ? 1.0f : -1.0f;
            backOffUntil_ = now + backOffTime;
            Decide("back_off");
            // A second block on the way to the same target sets that target aside, so that Fight
            // can choose another. One block alone only causes the back-off.
            if (target_ && stuckCount_ >= 2) {
                PutAside(target_.get());
                target_ = {};
                stuckCount_ = 0;
            }
            walkCheckAt_ = -1;
            Push(backOffStick_);
            return;
        }
        // Enough ground was covered, so the next stretch is measured from here. The count of
        // blocks is kept, which means two blocks on the way to one target need not follow each
        // other directly.
        walkCheckAt_ = now + stuckTime;
        walkCheckPos_ = me;
    }
    Push(stick);
}

// Turns or strikes, never both in one frame: while the hero faces the wrong way only a turning
// push is made, and the tap waits for a later call that finds the facing right. Between blows the
// stick stays released.
void LevelAutoplay::HitOnce(ACTHero& hero, eng::Vector2 at) {
    const eng::Vector2 me = Flat(hero.transform());
    const ActorDriction want = AutoplayTactics::FacingFor(me, hero.driction, at);
    if (hero.driction != want) {
        Push({AutoplayTactics::kTurnPush * static_cast<float>(ToSign(want)), 0});
        return;
    }
    Push({});
    walkCheckAt_ = -1;
    const float now = eng::Time::time();
    HeroControl2D* hud = HeroControl2D::share();
    if (now < nextAttack_ || !hud || !hud->btn_attack) return;
    Tap(&hud->btn_attack->gameObject());
    nextAttack_ = now + attackInterval;
}

// Looks for an unbroken barrel ahead in the direction of travel, and strikes it instead of
// walking. A direction of 0 finds none, so barrels are ignored on a purely vertical walk.
bool LevelAutoplay::FightBarrel(ACTHero& hero, float moveDir) {
    ItemManager* items = ItemManager::share();
    if (!items || moveDir == 0) return false;
    const eng::Vector2 me = Flat(hero.transform());
    for (const auto& ref : items->GetCasksList()) {
        const Casks* c = ref.get();
        if (!c || c->isBreake || !c->gameObject().activeInHierarchy()) continue;
        const eng::Vector2 p = Flat(c->transform());
        const float dx = p.x - me.x;
        // For a walk to the right, a barrel 1.2 ahead and 0.3 across is struck, while one 1.2
        // behind is not.
        if (Sign(dx) != moveDir || std::fabs(dx) > kBarrelReach || std::fabs(p.y - me.y) > kBarrelReachY)
            continue;
        Decide("barrel");
        HitOnce(hero, p);
        return true;
    }
    return false;
}

void LevelAutoplay::Approach(ACTHero& hero, ACTEnemy& foe) {
    const eng::Vector2 me = Flat(hero.transform());
    const eng::Vector2 at = Flat(foe.transform());
    // Without a map the limits are so wide that they do not restrict the spot; with one, it is
    // kept 0.2 inside both ends.
    float minX = -1e9f, maxX = 1e9f;
    if (const Map* map = Map::share()) {
        minX = map->mapStartPos.x + 0.2f;
        maxX = map->mapEndPos.x - 0.2f;
    }
    // Off the foe's line first when it could strike; mid-chain the blows keep it busy.
    const bool exposed =
        AutoplayTactics::Threatens(me, at, foe.dis_atk + kExposedSpread, foe.dis_atk_y + kExposedSpreadY) &&
        !hero.IsCurrentAnimaTag("atk");
    // A foe in reach on either side is fought from here unless the hero is exposed. An exposed
    // hero goes on to the stand spot below, and strikes only if already there.
    if (AutoplayTactics::InReachTurning(me, at) && !exposed) {
        const float now = eng::Time::time();
        HeroControl2D* hud = HeroControl2D::share();
        const ActorDriction want = AutoplayTactics::FacingFor(me, hero.driction, at);
        // Skills are considered only when the hero already faces the foe. Otherwise HitOnce below
        // makes the turn and the skill is weighed again on a later frame.
        if (hud && hero.driction == want && now >= nextSkill_ && !hero.IsCurrentAnimaTag("skill")) {
            AutoplayTactics::Skills s;
            for (size_t i = 0; i < 3; ++i) {
                const SkillShortcut2D* slot = hud->Shortcut(i);
                s.ready[i] = slot && !slot->isEmpty && !slot->isOn && slot->canNextUse && slot->button &&
                             slot->button->IsInteractable();
                // A slot that does not exist costs 0, which does no harm because its ready flag is
                // false.
                s.cost[i] = slot ? static_cast<int>(slot->costMp) : 0;
            }
            s.mana = hero.heroData ? hero.heroData->GetMP() : 0;
            for (const ACTEnemy* e : FightingEnemies()) {
                ++s.awake;
                if (e->enemyType == ACTEnemyType::Boss) s.bossAwake = true;
                // Counts only enemies reached with the present facing, unlike awake, which counts
                // all those fighting.
                if (AutoplayTactics::InReach(me, hero.driction, Flat(e->transform()))) ++s.inReach;
            }
            // Zero means no skill; 1 to 3 name a button, hence the index n - 1. If that button is
            // absent, the ordinary blow below is used.
            if (const int n = AutoplayTactics::ChooseSkill(s)) {
                const eng::Button* buttons[] = {hud->btn_skill1.get(), hud->btn_skill2.get(),
                                                hud->btn_skill3.get()};
                if (const eng::Button* b = buttons[n - 1]) {
                    Push({});
                    Tap(&b->gameObject());
                    Decide("skill", std::to_string(n), true);
                    nextSkill_ = now + skillInterval;
                    // Holds back the plain attack as well, so that HitOnce does not tap it
                    // straight after the skill.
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
    // A zero stick means that the hero is already at the spot.
    if (stick == eng::Vector2{}) {
        // At the spot: strike if the foe is in reach at all, else close in along the street.
        if (AutoplayTactics::InReachTurning(me, at)) {
            HitOnce(hero, at);
            return;
        }
        stick = {Sign(at.x - me.x), 0};
    }
    if (FightBarrel(hero, Sign(stick.x))) return;
    Walk(hero, stick);
}

// Goes for the coin or potion that is cheapest to reach by AutoplayTactics::Cost. Fight calls this
// only when no target is chosen, so pickups do not draw the hero away from a foe.
bool LevelAutoplay::Fetch(ACTHero& hero) {
    const eng::Vector2 me = Flat(hero.transform());
    bool found = false;
    eng::Vector2 best;
    float bestCost = 0;
    const char* what = "";
    auto consider = [&](const eng::Transform& t, const char* kind) {
        eng::Vector2 p = Flat(t);
        // The range is measured along the street only; distance across the band enters through the
        // cost.
        if (std::fabs(p.x - me.x) > pickupRange) return;
        // An item lying outside the walkable band is aimed for at the band's nearest edge, since
        // the hero could not reach its own height.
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
    Decide("pickup", what);
    eng::Vector2 stick;
    // The two axes stop separately once within tolerance, which keeps the hero from swinging back
    // and forth around the item.
    if (std::fabs(best.x - me.x) > AutoplayTactics::kSpotTolerance) stick.x = Sign(best.x - me.x);
    if (std::fabs(best.y - me.y) > AutoplayTactics::kLineTolerance) stick.y = Sign(best.y - me.y);
    if (stick == eng::Vector2{}) return false; // standing on it: the feet take it
    if (FightBarrel(hero, Sign(stick.x))) return true;
    Walk(hero, stick);
    return true;
}

bool LevelAutoplay::FollowTips(ACTHero& hero) {
    const eng::Vector2 me = Flat(hero.transform());
    GameManager2D* manager = GameManager2D::share();
    float dir = 0;
    if (manager && manager->goTips.size() > 1) {
        // The first tip points right and the second left; should both be showing, left wins
        // because it is tested last.
        if (manager->goTips[0] && manager->goTips[0]->activeInHierarchy()) dir = 1;
        if (manager->goTips[1] && manager->goTips[1]->activeInHierarchy()) dir = -1;
    }
    const char* why = "tip";
    if (dir == 0) {
        // No tip: head for the nearest enemy still asleep.
        EnemyManager* enemies = EnemyManager::share();
        eng::Transform* group = enemies ? enemies->mEnemyParent : nullptr;
        float bestDx = 0;
        for (int i = 0; group && i < group->childCount(); ++i) {
            const eng::Transform* t = group->GetChild(i);
            // Active enemies are already awake, so only the inactive children of the group are
            // candidates.
            if (t->gameObject().activeInHierarchy()) continue;
            const float dx = t->position().x - me.x;
            if (dir == 0 || std::fabs(dx) < std::fabs(bestDx)) {
                bestDx = dx;
                dir = Sign(dx);
            }
        }
        // With no sleeper, or the nearest one less than 1.0 away along the street, there is
        // nowhere to walk, and Fight records a wait.
        if (dir == 0 || std::fabs(bestDx) < kTipWalkLimit) return false;
        why = "asleep";
    }
    Decide("walk", std::string(dir > 0 ? "ahead" : "back") + "_" + why);
    if (FightBarrel(hero, dir)) return true;
    const float dy = BandMiddle() - me.y;
    // The walk drifts to the middle of the band only when more than 0.3 off it, so small
    // differences do not make the stick flicker.
    Walk(hero, {dir, std::fabs(dy) > 0.3f ? Sign(dy) : 0.0f});
    return true;
}

// Runs one frame of play as a list of priorities: drinking, dodging, finishing a back-off,
// stepping aside, fleeing a bomb and then the target. The first that acts returns, so at most one
// of them steers in a frame.
void LevelAutoplay::Fight(ACTHero& hero) {
    const float now = eng::Time::time();
    heroAt_ = Flat(hero.transform());
    const int hp = hero.heroData ? hero.heroData->GetHP() : 0;
    // A negative lastHp_ means that no frame has been measured yet, so the first one cannot count
    // as a hit.
    const bool hurt = lastHp_ >= 0 && hp < lastHp_;
    // Stored before any of the returns below, so a hit taken during a skill or flinch is not
    // reported as new on a later frame.
    lastHp_ = hp;
    // Mid-skill, mid-dodge or flinching, the buttons would do nothing.
    if (hero.IsCurrentAnimaTag("skill") || hero.IsCurrentAnimaTag("dodge") ||
        hero.IsCurrentAnimaTag("damage") || hero.IsCurrentAnimaTag("bigDamage")) {
        Push({});
        walkCheckAt_ = -1;
        return;
    }
    // A dodge tapped last frame is taken this one: the stick must not turn the hero meanwhile,
    // or the hop goes the wrong way.
    if (now < dodgeHold_ && !hero.IsCurrentAnimaTag("dodge")) return;
    if (Drink(hero)) return;
    WatchWindUps();
    if (DodgeIfPressed(hero, hurt)) return;
    // Comes after the dodge, so a blow can still be dodged during the back-off, and before target
    // choice, which would otherwise turn the hero back into the obstacle.
    if (now < backOffUntil_) {
        Push(backOffStick_);
        return;
    }
    if (Evade(hero) || FleeBomb(hero)) return;

    const eng::Vector2 me = Flat(hero.transform());
    std::vector<ACTEnemy*> enemies;
    std::vector<AutoplayTactics::Foe> foes;
    // The current target's index in foes, or -1 if it no longer fights. The two vectors are filled
    // together, so an index chosen from foes also fits enemies.
    int current = -1;
    for (ACTEnemy* e : FightingEnemies()) {
        if (e == target_.get()) current = static_cast<int>(foes.size());
        enemies.push_back(e);
        // The flag is false for an enemy set aside, which lets ChooseTarget tell it from the
        // others.
        foes.push_back({Flat(e->transform()), !SetAside(e)});
    }
    const int chosen = AutoplayTactics::ChooseTarget(me, foes, current);
    if (chosen < 0) {
        // With nobody to fight, the hero collects pickups first, then follows a tip or seeks a
        // sleeping enemy, and otherwise stands.
        target_ = {};
        if (!Fetch(hero) && !FollowTips(hero)) {
            Decide("wait");
            Walk(hero, {});
        }
        return;
    }
    ACTEnemy* foe = enemies[chosen];
    if (foe != target_.get()) {
        target_ = foe;
        targetSince_ = now;
        // The lowest HP seen on this target; the timeout is measured from its last drop.
        targetHp_ = foe->hp;
        stuckCount_ = 0;
        Decide("target", foe->name());
    } else if (foe->hp < targetHp_) {
        // Progress restarts the clock, so a tough foe is kept as long as its HP falls at least
        // once within targetTimeout.
        targetHp_ = foe->hp;
        targetSince_ = now;
    } else if (now - targetSince_ > targetTimeout) {
        // No damage was done for the whole timeout, walking included. The foe is put aside for
        // setAsideTime and a new choice is made on the next fight frame.
        PutAside(foe);
        target_ = {};
        Decide("give_up", foe->name());
        return;
    }
    Approach(hero, *foe);
}
