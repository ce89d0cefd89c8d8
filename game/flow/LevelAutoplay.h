#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace eng {
class Joystick;
}

class ACTEnemy;
class ACTHero;

// With --autoplay, plays the level as a player would, through the stick and the battle
// buttons only: walks to the nearest awake enemy (its line first), faces it and hits it,
// dodges when hurt in a crowd, casts ready skills, breaks barrels in the way, walks over
// coins and potions, follows the walk-on tips while nobody fights, and gets itself out of
// places where it makes no progress. Once a level, when the fight can run, it visits the
// knapsack by taps and drags: the next skill it can pay for, loaded, attribute points with
// what is left over a reserve, picked-up potions onto the quick slots; it drinks from
// those when low. It taps through the chat window, the tutorial's
// steps, the video revive and the results, whose continue leads back to the level select.
class LevelAutoplay : public eng::Component {
public:
    float attackInterval = 0.12f; // between attack taps
    float skillInterval = 0.6f;   // between skill taps, so one cast is seen before the next
    float panelWait = 0.8f;       // real seconds before each tap on a window
    float resultsWait = 2.5f;     // the results count their reward up first
    float targetTimeout = 8;      // a target that loses no health this long is put aside
    float setAsideTime = 3;
    float stuckTime = 1.0f; // walking this long without getting anywhere is stuck
    float backOffTime = 0.6f;
    float dodgeCooldown = 1.0f;
    float pickupRange = 6;     // how far along the street coins and potions are fetched
    float knapsackWait = 0.3f; // real seconds between taps in the knapsack
    int upgradeTaps = 16;      // attribute points bought at most per visit
    float drinkInterval = 2;   // between potions

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Taps go out at the start of the next frame, before anything reads the pointer.
    void Tap(const eng::SceneObject* o);
    void TapPath(const std::string& path);
    void Drag(const eng::SceneObject* from, const eng::SceneObject* to);
    void FlushTaps();
    bool HandleWindows(); // true while a window holds the fight
    bool Tutorial();      // true while the tutorial holds it
    // Once a level, when the fight can run: buys, loads, upgrades and stocks the quick slots.
    bool Shopping(); // true while the knapsack visit holds the fight
    bool ShopStep(eng::SceneObject* knapsack);
    bool Drink(ACTHero& hero);
    bool TapWindowButton(eng::SceneObject* window, const std::vector<const char*>& names);
    void Fight(ACTHero& hero);
    void Approach(ACTHero& hero, ACTEnemy& foe);
    bool FightBarrel(ACTHero& hero, float moveDir);
    bool Fetch(ACTHero& hero);
    bool FollowTips(ACTHero& hero);
    void HitOnce(ACTHero& hero, eng::Vector2 at);
    void Walk(ACTHero& hero, eng::Vector2 stick);
    void Push(eng::Vector2 stick);
    bool DodgeIfPressed(ACTHero& hero, bool hurt);
    bool Evade(ACTHero& hero);
    // When each enemy's current wind-up began; it counts once the bot could have seen it.
    void WatchWindUps();
    bool SeenWindingUp(const ACTEnemy* e) const;
    // An enemy winding up a blow or a skill at the hero, within its reach plus the spread.
    const ACTEnemy* Striker(eng::Vector2 me, float spread, float spreadY) const;
    bool FleeBomb(ACTHero& hero);
    bool SetAside(const ACTEnemy* e) const;
    void PutAside(ACTEnemy* e);
    // Logs a decision when it differs from the last one logged.
    void Decide(const std::string& what, const std::string& subject = {}, bool always = false);

    eng::Ref<eng::Joystick> stick_;
    eng::Vector2 pushed_;
    eng::Vector2 heroAt_;
    struct PointerAction {
        std::string verb;
        std::vector<std::string> args;
    };
    std::vector<PointerAction> pendingTaps_;
    enum class Visit { Waiting, Open, Shop, Skills, Attrs, Pack, Close, Done };
    Visit visit_ = Visit::Waiting;
    float nextVisitStep_ = 0;
    int visitTries_ = 0;
    std::vector<int> upgrades_;
    bool upgradesPlanned_ = false;
    float nextDrink_ = 0;
    float fightSince_ = -1;
    int hooks_ = 0;
    bool hooked_ = false;

    eng::Ref<ACTEnemy> target_;
    float targetSince_ = 0;
    int targetHp_ = 0;
    std::vector<std::pair<eng::Ref<ACTEnemy>, float>> setAside_;
    std::vector<std::pair<eng::Ref<ACTEnemy>, float>> windUps_;
    int lastHp_ = -1;
    float nextAttack_ = 0;
    float nextSkill_ = 0;
    float nextDodge_ = 0;
    float dodgeHold_ = 0;
    float backOffUntil_ = 0;
    eng::Vector2 backOffStick_;
    float walkCheckAt_ = -1;
    eng::Vector2 walkCheckPos_;
    int stuckCount_ = 0;
    float nextWindowTap_ = 0;
    float resultsSeenAt_ = -1;
    float nextTutorialStep_ = 0;
    int tutorialStep_ = 0;
    std::string lastDecision_;
};
