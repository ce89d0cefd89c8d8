/*
 * Works out the bot's fighting and spending choices from plain numbers, keeping nothing between
 * calls. Positions have x along the street and y across it. Reach, facing and threat tests share
 * the same distances, StandSpot yields a spot that StickToward can walk to, and Reserve sets aside
 * coins before PlanUpgrades spends a budget.
 */
#include "game/autoplay/AutoplayTactics.h"

#include <algorithm>
#include <cmath>

namespace {
float Sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}
} // namespace

float AutoplayTactics::Cost(eng::Vector2 hero, eng::Vector2 foe) {
    // A foe at (3, 1) from the hero costs 5 and one at (4, 0) costs 4, so the second wins though
    // it is further off in a straight line.
    return std::fabs(foe.x - hero.x) + 2 * std::fabs(foe.y - hero.y);
}

int AutoplayTactics::ChooseTarget(eng::Vector2 hero, const std::vector<Foe>& foes, int current) {
    int best = -1;
    float bestCost = 0;
    for (int i = 0; i < static_cast<int>(foes.size()); ++i) {
        if (!foes[i].eligible) continue;
        const float c = Cost(hero, foes[i].pos);
        if (best < 0 || c < bestCost) {
            best = i;
            bestCost = c;
        }
    }
    // Keeps the bot from wavering between two foes. If the current one costs 5, a rival at 3.2 is
    // ignored and one at 2.9 takes over. A current foe that is no longer eligible, or an index out
    // of range, gives way to the best.
    if (current >= 0 && current < static_cast<int>(foes.size()) && foes[current].eligible &&
        best != current && bestCost >= kSwitchFactor * Cost(hero, foes[current].pos))
        return current;
    return best;
}

bool AutoplayTactics::InReachTurning(eng::Vector2 hero, eng::Vector2 foe, float reach, float reachY) {
    return eng::Vector2::Distance(hero, foe) <= reach && std::fabs(foe.y - hero.y) <= reachY;
}

bool AutoplayTactics::InReach(eng::Vector2 hero, ActorDriction facing, eng::Vector2 foe, float reach,
                              float reachY) {
    if (!InReachTurning(hero, foe, reach, reachY)) return false;
    const float dx = foe.x - hero.x;
    if (std::fabs(dx) < kBehindReach) return true;
    return facing == ActorDriction::Right ? dx >= 0 : dx <= 0;
}

ActorDriction AutoplayTactics::FacingFor(eng::Vector2 hero, ActorDriction facing, eng::Vector2 foe) {
    const float dx = foe.x - hero.x;
    // The same limit as in InReach, so the hero does not turn for a foe that a blow reaches either
    // way.
    if (std::fabs(dx) < kBehindReach) return facing;
    return dx > 0 ? ActorDriction::Right : ActorDriction::Left;
}

float AutoplayTactics::ClampToBand(float y, float bottomY, float upY) {
    // std::clamp needs its low bound no higher than its high one, so the band must be at least
    // twice the margin wide.
    return std::clamp(y, bottomY + kBandMargin, upY - kBandMargin);
}

bool AutoplayTactics::Threatens(eng::Vector2 hero, eng::Vector2 foe, float foeReach, float foeReachY) {
    return eng::Vector2::Distance(hero, foe) < foeReach && std::fabs(foe.y - hero.y) < foeReachY;
}

eng::Vector2 AutoplayTactics::StandSpot(eng::Vector2 hero, eng::Vector2 foe, float minX, float maxX,
                                        float bottomY, float upY) {
    // Crossing a foe's line near it walks into its blows: stay on the hero's side, and
    // where the band is too narrow there, keep further off along the street instead.
    const float across = hero.y >= foe.y ? 1.0f : -1.0f;
    const float y = ClampToBand(foe.y + across * kLineOffset, bottomY, upY);
    // With the foe at y 0 and the band ending at 0.4 on the hero's side, y is cut from 0.62 to
    // 0.32; that is under 0.45, so the hero stands 2.2 away instead of 1.7.
    const float off = std::fabs(y - foe.y) < kMinLineOffset ? kFarStandOff : kStandOff;
    const float side = hero.x <= foe.x ? -1.0f : 1.0f;
    float x = foe.x + side * off;
    // Pinned against a street end the hero can neither dodge nor be knocked clear.
    const auto cornered = [&](float at) { return at < minX + kCornerRoom || at > maxX - kCornerRoom; };
    // Changes sides only if the other one has room; with both cornered, the hero keeps to its own
    // and the clamp below holds it on the street.
    if (cornered(x) && !cornered(foe.x - side * off)) x = foe.x - side * off;
    return {std::clamp(x, minX, maxX), y};
}

eng::Vector2 AutoplayTactics::EvadeStick(eng::Vector2 hero, eng::Vector2 foe, float foeReachY, float bottomY,
                                         float upY) {
    const float across = hero.y >= foe.y ? 1.0f : -1.0f;
    const float safeY = foe.y + across * foeReachY;
    // With the foe at y 0, a reach of 0.42 and the hero above, a band up to 0.6 leaves room (0.42
    // against 0.52), one up to 0.45 does not.
    const bool room = across > 0 ? safeY <= upY - kBandMargin : safeY >= bottomY + kBandMargin;
    const float toward = foe.x >= hero.x ? 1.0f : -1.0f;
    if (room) return {kTurnPush * toward, across};
    return {-toward, 0};
}

eng::Vector2 AutoplayTactics::StickToward(eng::Vector2 hero, eng::Vector2 spot, ActorDriction faceDir) {
    const float dx = spot.x - hero.x;
    const float dy = spot.y - hero.y;
    const bool lineUp = std::fabs(dy) > kLineTolerance;
    const bool walkX = std::fabs(dx) > kSpotTolerance;
    eng::Vector2 stick;
    if (lineUp) stick.y = Sign(dy);
    // While y is still off, x is walked only beyond 4.05. A spot 3 away in x and 0.5 in y gives a
    // full push across with just a turn in x; at 5 away both axes are pushed fully.
    if (walkX && (!lineUp || std::fabs(dx) > kStandOff + kReach))
        stick.x = Sign(dx);
    else if (lineUp)
        stick.x = kTurnPush * static_cast<float>(ToSign(faceDir));
    return stick;
}

int AutoplayTactics::ChooseSkill(const Skills& s) {
    auto can = [&](int n) { return s.ready[n - 1] && s.mana >= s.cost[n - 1]; };
    if (s.awake == 0) return 0;
    // Tested before inReach, since the strike needs no foe close by.
    if (can(3) && (s.awake >= 2 || s.bossAwake)) return 3;
    if (s.inReach == 0) return 0;
    // Keep enough for the strike while more than one enemy fights.
    const int keep = s.awake >= 2 || s.bossAwake ? s.cost[2] : 0;
    for (int n : {2, 1})
        if (can(n) && s.mana - s.cost[n - 1] >= keep) return n;
    return 0;
}

int AutoplayTactics::Reserve(int money, int nextSkillPrice) {
    if (nextSkillPrice <= 0) return 0;
    return std::min(money / 2, nextSkillPrice);
}

std::vector<int> AutoplayTactics::PlanUpgrades(int budget, const std::array<int, 4>& price, int def,
                                               int maxDef, int maxTaps) {
    // A point of attack is worth far more a tap than a point of health; defence is dear.
    static constexpr int kCycle[] = {kAtk, kHp, kAtk, kHp, kDef};
    std::vector<int> taps;
    size_t at = 0;
    while (static_cast<int>(taps.size()) < maxTaps) {
        bool bought = false;
        // The place in the cycle carries over between purchases, and a full lap without one ends
        // the plan. With a budget of 100 and prices of 10 for health, 30 for attack and 50 for
        // defence, it buys attack, health, attack, health, then health twice more. Mana is not in
        // the cycle, so it is never bought.
        for (size_t tries = 0; tries < std::size(kCycle) && !bought; ++tries, ++at) {
            const int a = kCycle[at % std::size(kCycle)];
            if (price[a] <= 0 || price[a] > budget || (a == kDef && def >= maxDef)) continue;
            budget -= price[a];
            if (a == kDef) ++def;
            taps.push_back(a);
            bought = true;
        }
        if (!bought) break;
    }
    return taps;
}

// Multiplied rather than divided, so nothing is rounded: 50 of 101 health asks for a potion, 50 of
// 100 does not. A starting value of 0 never does.
bool AutoplayTactics::WantsDrink(bool healthPotion, int hp, int startHp, int mp, int startMp) {
    // Late enemies hit hard enough that a third left is one blow from the floor.
    if (healthPotion) return startHp > 0 && hp * 2 < startHp;
    return startMp > 0 && mp * 4 < startMp;
}
