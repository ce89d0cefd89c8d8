/*
 * Checks when trigger callbacks arrive and how many, by letting a TriggerLog component count them
 * while objects meet, part, vanish or change layer. A contact gives one enter on the first
 * touching step, a stay on each later one and an exit on the step after it ends, so n touching
 * steps mean n - 1 stays. Objects are moved by velocity or by writing their transform, and both
 * must give the same counts. Callbacks come from Steps(), so a change made by code shows up in the
 * logs only after the next step.
 */
#include <ostream>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using eng::Vector2;

// The first two let physics move the body at a set velocity; the last leaves the velocity at zero
// and shifts the transform before each step.
enum class Drive { KinematicVelocity, DynamicVelocity, TransformByCode };

struct PassCase {
    const char* name;
    Drive drive;
};
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerPass : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

// A "Hero" root with a body and a foot collider child tagged "HeroLeg", like the actors.
eng::SceneObject* MakeWalker(Drive drive, Vector2 start) {
    auto& w = eng::World::Get();
    eng::SceneObject* hero = w.CreateObject("Hero");
    hero->tag = "Hero";
    hero->transform().localPosition = eng::Vector3(start);
    auto* rb = hero->AddComponent<eng::Rigidbody2D>();
    rb->gravityScale = 0;
    rb->bodyType =
        drive == Drive::KinematicVelocity ? eng::RigidbodyType2D::Kinematic : eng::RigidbodyType2D::Dynamic;
    if (drive != Drive::TransformByCode) rb->SetVelocity({5, 0});
    // The only child, which the test relies on when it fetches the leg's log through
    // children()[0].
    eng::SceneObject* leg = w.CreateObject("leg", hero);
    leg->tag = "HeroLeg";
    leg->AddComponent<eng::BoxCollider2D>()->size = {0.5f, 0.5f};
    leg->AddComponent<TriggerLog>();
    return hero;
}

TEST_P(TriggerPass, EnterOnceStayEveryStepExitOnLeaving) {
    const Drive drive = GetParam().drive;
    eng::SceneObject* coin = Box("coin", {0, 0}, {1, 1}, true);
    auto* log = coin->AddComponent<TriggerLog>();
    eng::SceneObject* hero = MakeWalker(drive, {-2, 0});
    auto* legLog = hero->children()[0]->GetComponent<TriggerLog>();

    // 0.1 a step from -2 to +2: the boxes overlap while |x| < 0.75, for 15 steps.
    std::vector<int> entersAt;
    // Forty steps bring the walker to +2, well clear of the coin, so the exit falls inside the
    // loop.
    for (int step = 1; step <= 40; ++step) {
        if (drive == Drive::TransformByCode) hero->transform().Translate({0.1f, 0, 0});
        int before = log->enters;
        Steps(1);
        if (log->enters != before) entersAt.push_back(step);
        if (drive == Drive::TransformByCode) {
            // Physics must keep the position that code wrote, not pull the body back to where it
            // last left it.
            EXPECT_NEAR(hero->transform().position().x, -2 + 0.1f * step, 1e-3f);
        }
    }
    EXPECT_EQ(log->enters, 1);
    EXPECT_EQ(log->stays, 14);
    EXPECT_EQ(log->exits, 1);
    ASSERT_EQ(entersAt.size(), 1u);
    // After step 12 the walker is at -0.8, still apart; after step 13 it is at -0.7, inside the
    // 0.75 reach. It stays inside through step 27 at +0.7, which makes the 15 steps.
    EXPECT_EQ(entersAt[0], 13);
    // The mover hears the same story from its side.
    EXPECT_EQ(legLog->enters, 1);
    EXPECT_EQ(legLog->exits, 1);
    // The coin sees the foot, its tag, its parent and the body it rides on.
    EXPECT_EQ(log->otherTags, std::vector<std::string>{"HeroLeg"});
    EXPECT_EQ(log->otherParents, std::vector<std::string>{"Hero"});
    // The body sits on the root while the collider sits on the leg, so the callback must offer the
    // parent's body.
    EXPECT_EQ(log->lastOtherBody, hero->GetComponent<eng::Rigidbody2D>());
}

INSTANTIATE_TEST_SUITE_P(Drives, TriggerPass,
                         ::testing::Values(PassCase{"KinematicVelocity", Drive::KinematicVelocity},
                                           PassCase{"DynamicVelocity", Drive::DynamicVelocity},
                                           PassCase{"TransformByCode", Drive::TransformByCode}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, EachNewEntryEntersAgain) {
    auto* log = Box("zone", {0, 0}, {1, 1}, true)->AddComponent<TriggerLog>();
    eng::SceneObject* stone = Box("stone", {5, 0}, {0.2f, 0.2f}, false);
    for (int visit = 1; visit <= 3; ++visit) {
        stone->transform().localPosition = {0, 0, 0};
        // Three touching steps give one enter and two stays; the single step after moving away
        // gives the exit. Over three visits that adds up to the 6 stays checked at the end.
        Steps(3);
        stone->transform().localPosition = {5, 0, 0};
        Steps(1);
        EXPECT_EQ(log->enters, visit);
        EXPECT_EQ(log->exits, visit);
    }
    EXPECT_EQ(log->stays, 3 * 2);
}

TEST_F(PhysicsTest, DeactivatedPartnerExitsAndGetsNoMoreCalls) {
    auto* log = Box("zone", {0, 0}, {1, 1}, true)->AddComponent<TriggerLog>();
    eng::SceneObject* stone = Box("stone", {0, 0}, {0.2f, 0.2f}, false);
    auto* stoneLog = stone->AddComponent<TriggerLog>();
    Steps(2);
    ASSERT_EQ(log->enters, 1);
    // The two steps so far gave an enter and one stay. The stay count must not grow from here on.
    stone->SetActive(false);
    Steps(3);
    EXPECT_EQ(log->exits, 1);
    EXPECT_EQ(log->stays, 1);
    EXPECT_EQ(stoneLog->exits, 0); // inactive objects hear nothing
    // The exit was already delivered on deactivation, so destroying the stone must not send a
    // second one.
    eng::Destroy(stone);
    Steps(2);
    EXPECT_EQ(log->exits, 1);
}

struct LayerCase {
    const char* name;
    bool ignore;
    // The coin overlaps two boxes, so it hears 2 enters when the layers meet and 1 when Item and
    // Hero are kept apart.
    int expectedEnters;
};
void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerLayers : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(TriggerLayers, MatrixDecidesWhetherLayersMeet) {
    const int item = eng::Layers::NameToLayer("Item"), hero = eng::Layers::NameToLayer("Hero");
    ASSERT_GE(item, 0);
    ASSERT_GE(hero, 0);
    eng::Physics2D::IgnoreLayerCollision(item, hero, GetParam().ignore);
    auto* log = Box("coin", {0, 0}, {1, 1}, true, "Item")->AddComponent<TriggerLog>();
    Box("foot", {0.2f, 0}, {0.5f, 0.5f}, false, "Hero");
    // The control: on another layer, it must still reach the coin when the Hero box is ignored.
    Box("crate", {-0.2f, 0}, {0.5f, 0.5f}, false, "Default");
    Steps(2);
    EXPECT_EQ(log->enters, GetParam().expectedEnters);
    // Asks with the layers swapped, so the setting must hold in both directions.
    EXPECT_EQ(eng::Physics2D::GetIgnoreLayerCollision(hero, item), GetParam().ignore);
}

INSTANTIATE_TEST_SUITE_P(Matrix, TriggerLayers,
                         ::testing::Values(LayerCase{"Meet", false, 2}, LayerCase{"Ignored", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TunnelCase {
    const char* name;
    bool moverIsTrigger;
    float speed; // units per second; 0.2-wide target
};
void PrintTo(const TunnelCase& c, std::ostream* os) {
    *os << c.name;
}

class NoTunnelling : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(NoTunnelling, FastBodyCrossingSmallTriggerInOneStepIsSeen) {
    const auto& c = GetParam();
    // The target is a trigger exactly when the bullet is not, so each pair has one trigger and one
    // solid.
    eng::SceneObject* target = Box("target", {0, 0}, {0.2f, 0.2f}, !c.moverIsTrigger);
    auto* targetLog = target->AddComponent<TriggerLog>();
    eng::SceneObject* bullet = eng::World::Get().CreateObject("bullet");
    bullet->transform().localPosition = {-0.8f, 0, 0};
    auto* rb = bullet->AddComponent<eng::Rigidbody2D>();
    rb->gravityScale = 0;
    auto* circle = bullet->AddComponent<eng::CircleCollider2D>();
    circle->radius = 0.05f;
    circle->isTrigger = c.moverIsTrigger;
    // At 80 a step covers 80 * 0.02 = 1.6, from -0.8 to 0.8; at 60 it covers 1.2 and ends at 0.4.
    // Contact needs |x| below about 0.1 + 0.05 = 0.15, so the two do not touch at either end of
    // the step and only a check along the path can find them.
    rb->SetVelocity({c.speed, 0});
    Steps(1);
    // Wholly past the target after one step.
    EXPECT_GT(bullet->transform().position().x, 0.3f);
    EXPECT_EQ(targetLog->enters, 1);
    // The enter belongs to the step of the crossing and the exit to the next one, even though the
    // bullet had already passed.
    Steps(1);
    EXPECT_EQ(targetLog->exits, 1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, NoTunnelling,
                         ::testing::Values(TunnelCase{"SolidThroughTrigger", false, 80},
                                           TunnelCase{"TriggerThroughSolid", true, 80},
                                           TunnelCase{"SlowerStillAcross", false, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, StaticTriggerMovedByCodeFindsWhatItReaches) {
    auto* log = Box("explosion", {10, 0}, {1, 1}, true)->AddComponent<TriggerLog>();
    Box("barrel", {0, 0}, {0.5f, 0.5f}, false);
    Steps(2);
    EXPECT_EQ(log->enters, 0);
    // Looked up by name because only the log was kept above. At 0.3 the boxes overlap, as their
    // half widths add up to 0.75, and the trigger must find the barrel although neither was given
    // a velocity.
    eng::World::Get().Find("explosion")->transform().localPosition = {0.3f, 0, 0};
    Steps(1);
    EXPECT_EQ(log->enters, 1);
}

} // namespace
} // namespace physics_test
