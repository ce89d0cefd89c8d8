/*
 * Follows an actor through being knocked down, from the hit to lying or getting up. A heavy hit
 * sets FlyBegin, the launch waits for the animator, and the flight then passes through Fly and
 * Fall. The first landing makes _fallCount 1 and starts a bounce; the second makes it 2 and
 * grounds the actor. Whether a new hit counts depends on that phase, on canDamage and on the
 * animation tag, so the tests step frames until the phase they need.
 */
#include <gtest/gtest.h>

#include "game/actors/MyShadow.h"
#include "tests/game/actors/HeroFixture.h"

namespace {

class KnockDownTest : public HeroFixture {
protected:
    bool InFlight() const {
        // FlyBegin is left out on purpose: the actor has been hit but is not yet off its line.
        return hero->flyState == ActorFlyState::Fly || hero->flyState == ActorFlyState::Fall;
    }
    float ShadowY() const { return hero->myshadow->transform().position().y; }
};

TEST_F(KnockDownTest, RisesFallsBouncesAndGetsUpOnItsLandingLine) {
    const float line = Y();
    hero->TakeBigDamage(attacker, 50);
    EXPECT_EQ(hero->flyState, ActorFlyState::FlyBegin);
    EXPECT_FALSE(hero->canControl);
    EXPECT_EQ(hero->driction, ActorDriction::Right) << "turned toward the attacker on its right";
    ASSERT_TRUE(RunUntil([&] { return InFlight(); }, 10)) << "launched once the controller enters bigDamage";
    EXPECT_TRUE(hero->IsCurrentAnimaTag("bigDamage"));

    float highest = line;
    const float startX = X();
    ASSERT_TRUE(RunUntil([&] {
        // The predicate doubles as a probe, recording the peak and checking the shadow on the way
        // to the first landing.
        highest = std::max(highest, Y());
        EXPECT_NEAR(ShadowY(), line, 1e-4f) << "the shadow keeps to the landing line";
        return hero->_fallCount == 1;
    }));
    EXPECT_GT(highest, line + hero->startFlyMaxHeight) << "gravity turns it only after the rise height";
    EXPECT_LT(X(), startX) << "flies away from the attacker";
    EXPECT_FALSE(hero->canDamage) << "the bounce cannot be hit";
    EXPECT_EQ(anim().GetInteger("fallCount"), 1);

    ASSERT_TRUE(RunUntil([&] { return hero->_fallCount == 2; }));
    EXPECT_EQ(hero->flyState, ActorFlyState::Ground);
    EXPECT_FLOAT_EQ(Y(), line);
    EXPECT_TRUE(hero->canControl);
    EXPECT_TRUE(hero->canDamage);
    EXPECT_TRUE(anim().GetBool("getUp"));
    EXPECT_EQ(hero->myshadow->transform().localPosition, hero->myshadow->startPos) << "back under the feet";
}

TEST_F(KnockDownTest, AHitInTheFirstFlightJugglesAndTheBounceIsImmune) {
    const float line = Y();
    hero->TakeBigDamage(attacker, 10);
    // Waiting for half a unit of height makes the later check mean something: being within 0.2 of
    // the line then proves the body was put back.
    ASSERT_TRUE(RunUntil([&] { return InFlight() && Y() > line + 0.5f; }));
    hero->TakeDamage(attacker, 10);
    EXPECT_EQ(hero->flyState, ActorFlyState::FlyBegin)
        << "a normal hit in the first flight knocks it down again";
    // Both hits so far cost health: 500 - 10 - 10 = 480. The two thrown in during the bounce must
    // leave that number alone.
    EXPECT_FLOAT_EQ(data->_hp, 480);
    Frames(1);
    EXPECT_EQ(hero->flyState, ActorFlyState::Fly);
    EXPECT_NEAR(Y(), line, 0.2f) << "put back on the same landing line and launched anew";
    EXPECT_FLOAT_EQ(hero->orignalPos.y, line);

    ASSERT_TRUE(RunUntil([&] { return hero->_fallCount == 1; }));
    Frames(2);
    hero->TakeDamage(attacker, 10);
    hero->TakeBigDamage(attacker, 10);
    EXPECT_FLOAT_EQ(data->_hp, 480) << "every hit during the bounce is ignored";
    EXPECT_EQ(hero->_fallCount, 1);
}

// canDamage is true again after the second landing, so here it is the "bigDamage" tag that filters
// out normal hits. Health goes from 490 to 480 only through the heavy one, which also starts a new
// flight.
TEST_F(KnockDownTest, AfterTheSecondLandingOnlyHeavyHitsCountWhileStillTaggedBigDamage) {
    hero->TakeBigDamage(attacker, 10);
    ASSERT_TRUE(RunUntil([&] { return hero->_fallCount == 2; }));
    Frames(1);
    ASSERT_TRUE(hero->IsCurrentAnimaTag("bigDamage"));
    hero->TakeDamage(attacker, 10);
    EXPECT_FLOAT_EQ(data->_hp, 490) << "a normal hit while lying is ignored";
    hero->TakeBigDamage(attacker, 10);
    EXPECT_FLOAT_EQ(data->_hp, 480);
    EXPECT_EQ(hero->flyState, ActorFlyState::FlyBegin);
}

TEST_F(KnockDownTest, ADeadHeroLiesWithoutGettingUp) {
    record.defend = 0;
    data->_hp = 30;
    hero->TakeBigDamage(attacker, 30);
    EXPECT_TRUE(hero->isDead);
    // A living actor gets control and vulnerability back at this second landing; a dead one must
    // keep both off, so the checks wait a further 60 frames for any late recovery.
    ASSERT_TRUE(RunUntil([&] { return hero->_fallCount == 2; }, 2000));
    Frames(60);
    EXPECT_FALSE(anim().GetBool("getUp"));
    EXPECT_FALSE(hero->canDamage);
    EXPECT_FALSE(hero->canControl);
    EXPECT_EQ(anim().CurrentStateName(), "dead") << "lying dead, not getting up";
}

// A blow that kills throws the body for its last fall, at any frame rate: the flinch it
// would have started must not stop the body on its way up (it used to hang in the air).
class KnockDownAtFrameRate : public KnockDownTest, public ::testing::WithParamInterface<float> {};

TEST_P(KnockDownAtFrameRate, ALightBlowThatKillsThrowsTheBodyAndItLandsDead) {
    const float fps = GetParam();
    data->_hp = 10;
    const float line = Y();
    hero->TakeDamage(attacker, 30);
    ASSERT_TRUE(hero->isDead);
    EXPECT_EQ(hero->flyState, ActorFlyState::FlyBegin) << "thrown, not flinching";
    bool landed = false;
    // The limit is 3 s of game time at any rate: 180 steps of 1/60 s, or 60 steps of 1/20 s.
    for (int i = 0; i < static_cast<int>(3 * fps) && !landed; ++i) {
        Frames(1, 1 / fps);
        landed = hero->_fallCount == 2;
    }
    ASSERT_TRUE(landed) << "still in the air 3 s after the blow, " << Y() - line << " over its line";
    EXPECT_EQ(hero->flyState, ActorFlyState::Ground);
    EXPECT_FLOAT_EQ(Y(), line);
    Frames(60);
    EXPECT_EQ(anim().CurrentStateName(), "dead");
}

INSTANTIATE_TEST_SUITE_P(FrameRates, KnockDownAtFrameRate, ::testing::Values(60.0f, 30.0f, 20.0f),
                         [](const auto& info) {
                             // Test name suffixes may hold only letters, digits and underscores,
                             // so the float is cut to an integer first, giving "60Fps".
                             return std::to_string(static_cast<int>(info.param)) + "Fps";
                         });

// Nothing can hold a thrown body up: one that stops rising comes down.
TEST_F(KnockDownTest, AThrownBodyStoppedOnItsWayUpComesDown) {
    const float line = Y();
    hero->TakeBigDamage(attacker, 10);
    // Fly and not Fall is required, so that the stop comes while the body is still rising.
    ASSERT_TRUE(RunUntil([&] { return hero->flyState == ActorFlyState::Fly && Y() > line + 0.2f; }, 30));
    hero->StopMove();
    ASSERT_TRUE(RunUntil([&] { return hero->_fallCount == 2; }, 180)) << "held in the air";
    EXPECT_FLOAT_EQ(Y(), line);
}

// The immunity is over 15 frames, or 0.25 s, after the hit. The blow at 0.1 s costs nothing, so
// the one after the window brings health from 490 to 480.
TEST_F(KnockDownTest, AFlinchMakesTheActorImmuneForItsStep) {
    hero->TakeDamage(attacker, 10);
    EXPECT_FALSE(hero->canDamage);
    Frames(6); // 0.1 s
    hero->TakeDamage(attacker, 10);
    EXPECT_FLOAT_EQ(data->_hp, 490) << "the second hit 0.1 s later is ignored";
    Frames(9);
    EXPECT_TRUE(hero->canDamage);
    hero->TakeDamage(attacker, 10);
    EXPECT_FLOAT_EQ(data->_hp, 480);
}

TEST_F(KnockDownTest, AnAttackingActorLosesHealthWithoutFlinching) {
    // Two frames let the animator enter the attack state, which is what suppresses the flinch; the
    // damage itself still applies.
    anim().SetInteger("atk", 1);
    Frames(2);
    ASSERT_TRUE(hero->IsCurrentActorState(ActorAnimaState::Attack));
    const float x = X();
    hero->TakeDamage(attacker, 10);
    EXPECT_FLOAT_EQ(data->_hp, 490);
    EXPECT_TRUE(hero->canDamage) << "no flinch window";
    Frames(1);
    EXPECT_EQ(anim().CurrentStateName(), "atk1");
    EXPECT_FLOAT_EQ(X(), x);
}

TEST_F(KnockDownTest, ADamageWindowBlocksBothKinds) {
    hero->SetDontDamage();
    hero->TakeDamage(attacker, 10);
    hero->TakeBigDamage(attacker, 10);
    EXPECT_FLOAT_EQ(data->_hp, 500) << "canDamage false blocks both kinds";
    EXPECT_EQ(hero->flyState, ActorFlyState::Ground);
}

} // namespace
