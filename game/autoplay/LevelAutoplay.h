#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/autoplay/AutoplayInput.h"
#include "game/autoplay/AutoplayKnapsackVisit.h"
#include "game/autoplay/AutoplayWindows.h"

class ACTEnemy;
class ACTHero;

// With --autoplay, plays the level as a player would, through the stick and the battle
// buttons only: walks to the nearest awake enemy (its line first), faces it and hits it,
// dodges when hurt in a crowd, casts ready skills, breaks barrels in the way, walks over
// coins and potions, follows the walk-on tips while nobody fights, and gets itself out of
// places where it makes no progress; it drinks from the quick slots when low. Once a level,
// when the fight can run, it visits the knapsack (AutoplayKnapsackVisit); windows and the
// tutorial it taps through (AutoplayWindows); all of it by the same hands (AutoplayInput).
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
    bool Drink(ACTHero& hero);
    void Fight(ACTHero& hero);
    void Approach(ACTHero& hero, ACTEnemy& foe);
    bool FightBarrel(ACTHero& hero, float moveDir);
    bool Fetch(ACTHero& hero);
    bool FollowTips(ACTHero& hero);
    void HitOnce(ACTHero& hero, eng::Vector2 at);
    void Walk(ACTHero& hero, eng::Vector2 stick);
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

    AutoplayInput input_;
    AutoplayWindows windows_;
    AutoplayKnapsackVisit visit_;
    float nextDrink_ = 0;
    float fightSince_ = -1;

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
};
