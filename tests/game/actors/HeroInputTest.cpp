/*
 * Feeds scripted stick positions to the hero and checks running, turning, walking, being stopped
 * by barrels, and revival. A joystick object is wired to the hero and the fight is switched on,
 * because input is ignored otherwise. Most tests first hold the stick until the run state plays
 * and then measure from there, so the frames spent entering the state do not blur the distances.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Joystick.h"
#include "tests/game/actors/HeroFixture.h"

namespace {

class HeroInputTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        eng::SceneObject* stick = world().CreateObject("Joystick");
        joystick = stick->AddComponent<eng::Joystick>();
        hero->myJoystick = joystick;
        GameSetting::isGame = true;
    }
    void TearDown() override {
        // Done before the base teardown, while the joystick still exists.
        joystick->SetScriptedAxes({0, 0});
        HeroFixture::TearDown();
    }
    // Holds the stick until the run state plays, then one more frame of walking.
    void HoldIntoRun(eng::Vector2 axes) {
        joystick->SetScriptedAxes(axes);
        // The result is ignored on purpose, because a push below the threshold does not start a
        // run and simply uses up the ten frames.
        RunUntil([&] { return hero->IsCurrentAnimaTag("run"); }, 10);
    }
    // A bare collider on the barrel layer is enough to block the walk, with its size given in full
    // width and height around the centre.
    void Barrel(eng::Vector2 at, eng::Vector2 size) {
        eng::SceneObject* b = world().CreateObject("cask");
        b->layer = eng::Layers::NameToLayer("Casks");
        b->transform().SetPosition({at.x, at.y, 0});
        b->AddComponent<eng::BoxCollider2D>()->size = size;
    }
    eng::Joystick* joystick = nullptr;
};

TEST_F(HeroInputTest, StickThresholdsDecideRunningTurningAndMoving) {
    // A push of 0.1 does nothing, 0.15 runs and turns without moving sideways, and 0.5 moves as
    // well. In the last row x is 0, and the hero ends up facing left although it started facing
    // right.
    struct Case {
        eng::Vector2 axes;
        bool run;
        ActorDriction facing;
        bool movesX;
    } cases[] = {
        {{0.1f, 0.1f}, false, ActorDriction::Right, false},
        {{-0.1f, -0.1f}, false, ActorDriction::Right, false},
        {{0.15f, 0}, true, ActorDriction::Right, false},
        {{-0.15f, 0}, true, ActorDriction::Left, false},
        {{0.5f, 0}, true, ActorDriction::Right, true},
        {{-0.5f, 0}, true, ActorDriction::Left, true},
        {{0, 0.15f}, true, ActorDriction::Left, false},
    };
    for (const auto& c : cases) {
        heroObject->transform().SetPosition({0, -1.25f, 0});
        hero->driction = ActorDriction::Right;
        heroObject->transform().localScale = {1, 1, 1};
        HoldIntoRun(c.axes);
        const float x = X();
        Frames(3);
        EXPECT_EQ(anim().GetBool("run"), c.run) << c.axes.x << ", " << c.axes.y;
        EXPECT_EQ(hero->driction, c.facing) << c.axes.x << ", " << c.axes.y;
        EXPECT_EQ(X() != x, c.movesX) << c.axes.x << ", " << c.axes.y;
        joystick->SetScriptedAxes({0, 0});
        // Waits for idle so that the next row does not begin in a run left over from this one.
        RunUntil([&] { return hero->IsCurrentAnimaTag("idle"); }, 10);
    }
}

TEST_F(HeroInputTest, WalksAtFixedSpeedsWhateverThePush) {
    HoldIntoRun({0.3f, 0.3f});
    const float x = X(), y = Y();
    Frames(6);
    // Six frames at sixty a second give 0.4 across and 0.2 up. A push of 0.3 already yields the
    // full speed, and the diagonal is not shortened.
    EXPECT_NEAR(X() - x, 4.0f * 6 / 60, 1e-3f);
    EXPECT_NEAR(Y() - y, 2.0f * 6 / 60, 1e-3f);
}

TEST_F(HeroInputTest, ABarrelAheadStopsTheWalkButNotTheVerticalMove) {
    // The right probe starts 0.5 right and 0.15 up and reaches 0.1 further.
    Barrel({0.62f, -1.1f}, {0.05f, 1.0f});
    // The barrel's left edge is at 0.62 - 0.025 = 0.595, just inside the probe's end at 0.6. It
    // spans y from -1.6 to -0.6, so the probe still meets it while the hero moves up.
    HoldIntoRun({1, 1});
    const float x = X(), y = Y();
    Frames(4);
    EXPECT_FLOAT_EQ(X(), x) << "blocked to the right";
    EXPECT_GT(Y(), y) << "up still moves";
}

TEST_F(HeroInputTest, VerticalProbesCoverTheirSpanAtTheHerosX) {
    struct Case {
        float barrelDy; // barrel centre above the hero's y
        eng::Vector2 axes;
        bool blocked;
    } cases[] = {
        {0.45f, {0, 1}, true},   // inside y+0.28 .. y+0.58
        {0.75f, {0, 1}, false},  // beyond the upward probe
        {0.05f, {0, -1}, true},  // inside y+0.28 .. y-0.02
        {-0.2f, {0, -1}, false}, // below the downward probe
    };
    for (const auto& c : cases) {
        // Each row needs a hero at the start position and no earlier barrel, so the world is
        // rebuilt. The old joystick goes with it, which is why a new one is made and connected.
        world().Clear();
        HeroFixture::SetUp();
        eng::SceneObject* stick = world().CreateObject("Joystick");
        joystick = stick->AddComponent<eng::Joystick>();
        hero->myJoystick = joystick;
        GameSetting::isGame = true;
        // The barrel is 0.05 high and extends 0.025 either way. At 0.45 it covers 0.425 to 0.475,
        // inside the upward span, while at 0.75 its lower edge of 0.725 lies beyond 0.58.
        Barrel({0, -1.25f + c.barrelDy}, {0.05f, 0.05f});
        HoldIntoRun(c.axes);
        const float y = Y();
        Frames(3);
        EXPECT_EQ(Y() == y, c.blocked) << "barrel " << c.barrelDy << " above, stick " << c.axes.y;
    }
}

TEST_F(HeroInputTest, TheStickTurnsTheHeroDuringAnAttackWithoutMovingIt) {
    anim().SetInteger("atk", 1);
    // One frame lets the animator act on the request, so the stick is moved with the attack
    // already under way.
    Frames(1);
    ASSERT_TRUE(hero->IsCurrentActorState(ActorAnimaState::Attack));
    const float x = X();
    joystick->SetScriptedAxes({-1, 0});
    Frames(3);
    EXPECT_EQ(hero->driction, ActorDriction::Left);
    EXPECT_FLOAT_EQ(heroObject->transform().localScale.x, -1);
    EXPECT_FLOAT_EQ(X(), x);
}

TEST_F(HeroInputTest, NoInputWithoutAFightAndNoneWhileKnockedDown) {
    GameSetting::isGame = false;
    joystick->SetScriptedAxes({1, 0});
    Frames(5);
    EXPECT_FALSE(anim().GetBool("run"));
    GameSetting::isGame = true;
    hero->TakeBigDamage(attacker, 1);
    // Read after the hit, so a turn caused by the hit itself is not mistaken for steering.
    const ActorDriction facing = hero->driction;
    joystick->SetScriptedAxes({-1, 0});
    Frames(5);
    EXPECT_EQ(hero->driction, facing) << "no steering during a knock-down";
}

TEST_F(HeroInputTest, ARevivedHeroStandsAtTheViewsLeftEdge) {
    data->_hp = 10;
    // With 10 health and no defence, 50 damage is fatal. Revival is then requested once the fall
    // count has reached two.
    hero->TakeBigDamage(attacker, 50);
    ASSERT_TRUE(RunUntil([&] { return hero->_fallCount == 2; }, 3000));
    hero->Relive();
    // The place comes from the camera's view and a fixed height, not from where the hero fell, and
    // health returns to the record's full 500.
    EXPECT_NEAR(X(), camera->currentPosLeftPointX(), 1e-4f);
    EXPECT_FLOAT_EQ(Y(), -1.45f);
    EXPECT_TRUE(hero->canControl);
    EXPECT_FALSE(hero->isDead);
    EXPECT_FLOAT_EQ(data->_hp, 500);
}

} // namespace
