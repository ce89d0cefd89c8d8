#include <gtest/gtest.h>

#include <algorithm>

#include "game/autoplay/AutoplayTactics.h"

namespace {
using T = AutoplayTactics;
using Foe = AutoplayTactics::Foe;
constexpr float kBottom = -2.0f;
constexpr float kUp = -0.5f;
} // namespace

TEST(AutoplayTacticsTest, TargetIsTheNearestEligibleWithAcrossTheBandWeighingDouble) {
    const eng::Vector2 hero{0, -1.2f};
    // 1.0 across the band costs 2.0; 1.5 along it costs 1.5.
    const std::vector<Foe> foes{{{0, -0.2f}, true}, {{1.5f, -1.2f}, true}, {{0.5f, -1.2f}, false}};
    EXPECT_EQ(T::ChooseTarget(hero, foes, -1), 1);
    EXPECT_EQ(T::ChooseTarget(hero, {}, -1), -1);
    EXPECT_EQ(T::ChooseTarget(hero, {{{1, -1}, false}}, -1), -1);
}

TEST(AutoplayTacticsTest, TargetStaysUntilAnotherIsMuchNearer) {
    const eng::Vector2 hero{0, -1.2f};
    // Current at cost 3; a rival at 2 is not enough (needs below 0.6 x 3 = 1.8), at 1.5 it is.
    EXPECT_EQ(T::ChooseTarget(hero, {{{3, -1.2f}, true}, {{2, -1.2f}, true}}, 0), 0);
    EXPECT_EQ(T::ChooseTarget(hero, {{{3, -1.2f}, true}, {{1.5f, -1.2f}, true}}, 0), 1);
    // A current target that is no longer eligible is dropped.
    EXPECT_EQ(T::ChooseTarget(hero, {{{3, -1.2f}, false}, {{2, -1.2f}, true}}, 0), 1);
}

TEST(AutoplayTacticsTest, ReachFollowsTheBlowRules) {
    struct Case {
        eng::Vector2 foe;
        ActorDriction facing;
        bool inReach;
        bool turning;
    };
    const eng::Vector2 hero{0, -1};
    const Case cases[] = {
        {{2.0f, -1}, ActorDriction::Right, true, true},      // in front
        {{2.0f, -1}, ActorDriction::Left, false, true},      // behind: turn first
        {{-0.3f, -1}, ActorDriction::Right, true, true},     // on top of the hero counts either way
        {{2.45f, -1}, ActorDriction::Right, false, false},   // past the bot's margin
        {{1.0f, -1.8f}, ActorDriction::Right, false, false}, // off the line
        {{1.0f, -1.7f}, ActorDriction::Right, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(T::InReach(hero, c.facing, c.foe), c.inReach) << c.foe.x << "," << c.foe.y;
        EXPECT_EQ(T::InReachTurning(hero, c.foe), c.turning) << c.foe.x << "," << c.foe.y;
    }
    EXPECT_EQ(T::FacingFor(hero, ActorDriction::Right, {-2, -1}), ActorDriction::Left);
    EXPECT_EQ(T::FacingFor(hero, ActorDriction::Left, {0.2f, -1}), ActorDriction::Left);
}

TEST(AutoplayTacticsTest, StandSpotIsOnTheHerosSideOffTheLineInsideTheBandAndClearOfTheStreetEnds) {
    // From the left and above: stand-off to the left of the foe, half a unit up the band.
    eng::Vector2 s = T::StandSpot({0, -1}, {5, -1.3f}, -3, 20, kBottom, kUp);
    EXPECT_FLOAT_EQ(s.x, 5 - T::kStandOff);
    EXPECT_FLOAT_EQ(s.y, -1.3f + T::kLineOffset);
    // From the right and below.
    s = T::StandSpot({8, -1.9f}, {5, -1.3f}, -3, 20, kBottom, kUp);
    EXPECT_FLOAT_EQ(s.x, 5 + T::kStandOff);
    EXPECT_FLOAT_EQ(s.y, -1.3f - T::kLineOffset);
    // Little room above a foe near the band's top: the band's edge, further off along the
    // street, never across the foe's line.
    s = T::StandSpot({0, -0.6f}, {5, -0.8f}, -3, 20, kBottom, kUp);
    EXPECT_FLOAT_EQ(s.y, kUp - T::kBandMargin);
    EXPECT_FLOAT_EQ(s.x, 5 - T::kFarStandOff);
    EXPECT_TRUE(T::InReachTurning(s, {5, -0.8f}));
    // A foe off the band is met at the band's edge.
    s = T::StandSpot({0, -1}, {5, -2.9f}, -3, 20, kBottom, kUp);
    EXPECT_FLOAT_EQ(s.y, kBottom + T::kBandMargin);
    // Pinned at the street's right end, the spot goes round to the other side.
    s = T::StandSpot({20, -1}, {19.5f, -1.3f}, -3, 20, kBottom, kUp);
    EXPECT_FLOAT_EQ(s.x, 19.5f - T::kStandOff);
    // Likewise short of the end: the spot keeps its room to dodge.
    s = T::StandSpot({20, -1}, {18.0f, -1.3f}, -3, 20, kBottom, kUp);
    EXPECT_FLOAT_EQ(s.x, 18.0f - T::kStandOff);
    // From that spot the hero's blows reach the foe and the foe's do not reach the hero.
    s = T::StandSpot({0, -1}, {5, -1.3f}, -3, 20, kBottom, kUp);
    EXPECT_TRUE(T::InReach(s, ActorDriction::Right, {5, -1.3f}));
    EXPECT_FALSE(T::Threatens(s, {5, -1.3f}));
    EXPECT_TRUE(T::Threatens(s, {s.x + 1.2f, s.y - 0.3f}));
}

TEST(AutoplayTacticsTest, StickLinesUpFirstWhenNearAndWalksBothWaysWhenFar) {
    struct Case {
        eng::Vector2 spot;
        eng::Vector2 stick;
    };
    const eng::Vector2 hero{0, -1};
    const Case cases[] = {
        {{1.0f, -1.5f}, {T::kTurnPush, -1}}, // near in x: only across, turned toward the foe
        {{8.0f, -1.5f}, {1, -1}},            // far: both at once
        {{-2.0f, -1.0f}, {-1, 0}},           // on the line: along it
        {{0.05f, -1.05f}, {0, 0}},           // there
    };
    for (const Case& c : cases) {
        const eng::Vector2 got = T::StickToward(hero, c.spot, ActorDriction::Right);
        EXPECT_FLOAT_EQ(got.x, c.stick.x) << c.spot.x << "," << c.spot.y;
        EXPECT_FLOAT_EQ(got.y, c.stick.y) << c.spot.x << "," << c.spot.y;
    }
    // The turning push stays under the walking threshold of the hero (0.2).
    EXPECT_GT(T::kTurnPush, 0.1f);
    EXPECT_LT(T::kTurnPush, 0.2f);
}

TEST(AutoplayTacticsTest, EvadingStepsOffTheLineOnTheHerosSideOrBacksAwayWithoutCrossingIt) {
    struct Case {
        eng::Vector2 hero, foe, stick;
    };
    // The foe reaches 0.5 across; the band leaves -1.92 to -0.58 after its margin.
    const Case cases[] = {
        {{4, -1.0f}, {5, -1.2f}, {T::kTurnPush, 1}},   // above it with room: further up, still facing it
        {{6, -1.4f}, {5, -1.2f}, {-T::kTurnPush, -1}}, // below it, on its right
        {{4, -0.8f}, {5, -0.9f}, {-1, 0}},             // no room above: away along the street
        {{6, -1.7f}, {5, -1.6f}, {1, 0}},              // no room below either
    };
    for (const Case& c : cases) {
        const eng::Vector2 got = T::EvadeStick(c.hero, c.foe, 0.5f, kBottom, kUp);
        EXPECT_FLOAT_EQ(got.x, c.stick.x) << c.hero.x << "," << c.hero.y;
        EXPECT_FLOAT_EQ(got.y, c.stick.y) << c.hero.x << "," << c.hero.y;
    }
}

TEST(AutoplayTacticsTest, SkillChoiceSavesTheStrikeForCrowdsAndBosses) {
    T::Skills s;
    s.ready = {true, true, true};
    s.cost = {30, 50, 80};
    s.mana = 200;
    s.awake = 3;
    s.inReach = 1;
    EXPECT_EQ(T::ChooseSkill(s), 3);
    s.awake = 1;
    EXPECT_EQ(T::ChooseSkill(s), 2); // one foe: the strike is not worth it
    s.bossAwake = true;
    EXPECT_EQ(T::ChooseSkill(s), 3);
    s.ready[2] = false;
    s.mana = 110; // 110 - 50 leaves less than the strike's 80; 110 - 30 does not
    EXPECT_EQ(T::ChooseSkill(s), 1);
    s.mana = 100;
    EXPECT_EQ(T::ChooseSkill(s), 0);
    s.bossAwake = false;
    s.inReach = 0;
    s.mana = 200;
    EXPECT_EQ(T::ChooseSkill(s), 0); // nothing to hit
    s.awake = 0;
    s.ready = {true, true, true};
    EXPECT_EQ(T::ChooseSkill(s), 0);
}

TEST(AutoplayTacticsTest, ReserveKeepsHalfTowardTheNextSkill) {
    struct Case {
        int money, price, reserve;
    } cases[] = {{1000, 800, 500}, {2000, 800, 800}, {300, 800, 150}, {300, 0, 0}, {0, 400, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(T::Reserve(c.money, c.price), c.reserve) << c.money << " " << c.price;
}

TEST(AutoplayTacticsTest, UpgradesPreferAttackThenHealthWithinBudgetAndTaps) {
    const std::array<int, 4> price{2, 2, 15, 25};
    // 15 + 2 + 15 + 2 + 25 = 59, then the cycle again.
    EXPECT_EQ(T::PlanUpgrades(59, price, 5, 50, 10),
              (std::vector<int>{T::kAtk, T::kHp, T::kAtk, T::kHp, T::kDef}));
    // Too poor for attack: health alone.
    EXPECT_EQ(T::PlanUpgrades(5, price, 5, 50, 10), (std::vector<int>{T::kHp, T::kHp}));
    // The tap cap holds however rich.
    EXPECT_EQ(T::PlanUpgrades(100000, price, 5, 50, 7).size(), 7u);
    // Defence at its cap is skipped.
    const auto capped = T::PlanUpgrades(100000, price, 50, 50, 20);
    EXPECT_EQ(std::count(capped.begin(), capped.end(), T::kDef), 0);
    EXPECT_TRUE(T::PlanUpgrades(1, price, 5, 50, 10).empty());
    EXPECT_TRUE(T::PlanUpgrades(100, price, 5, 50, 0).empty());
}

TEST(AutoplayTacticsTest, SeesAWindUpOnlyAfterReacting) {
    EXPECT_FALSE(T::SeesWindUp(0));
    EXPECT_FALSE(T::SeesWindUp(0.19f));
    EXPECT_TRUE(T::SeesWindUp(0.2f));
    // Still well before the enemies' blows land (0.27 s into a punch).
    EXPECT_LT(T::kReactionTime, 0.27f);
}

TEST(AutoplayTacticsTest, DrinksWhenLow) {
    EXPECT_TRUE(T::WantsDrink(true, 240, 500, 200, 200));
    EXPECT_FALSE(T::WantsDrink(true, 250, 500, 200, 200)); // half is not below half
    EXPECT_FALSE(T::WantsDrink(true, 300, 500, 0, 200));   // mana does not count for health
    EXPECT_TRUE(T::WantsDrink(false, 500, 500, 40, 200));
    EXPECT_FALSE(T::WantsDrink(false, 10, 500, 60, 200));
    EXPECT_FALSE(T::WantsDrink(true, 0, 0, 0, 0));
}
