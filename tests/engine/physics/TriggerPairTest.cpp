#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using eng::Vector2;

class TriggerPairTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        CallLog::Calls().clear();
    }
};

// A box on a dynamic body that slides along x at `speed` units a second.
eng::SceneObject* Slider(const std::string& name, Vector2 start, float speed, bool trigger) {
    eng::SceneObject* o = eng::World::Get().CreateObject(name);
    o->transform().localPosition = eng::Vector3(start);
    auto* rb = o->AddComponent<eng::Rigidbody2D>();
    rb->gravityScale = 0;
    rb->SetVelocity({speed, 0});
    auto* box = o->AddComponent<eng::BoxCollider2D>();
    box->size = {0.5f, 0.5f};
    box->isTrigger = trigger;
    return o;
}

struct CrossCase {
    const char* name;
    bool moverTrigger, targetTrigger;
    bool moverFirst; // registered before the target
    float start, speed;
    int stays; // each side
};
void PrintTo(const CrossCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerCrossing : public TriggerPairTest, public ::testing::WithParamInterface<CrossCase> {};

// A mover crosses a 1 x 1 target: each side hears one enter, the stays, one exit, whichever
// of the two is the trigger and whichever came first.
TEST_P(TriggerCrossing, BothSidesHearEnterStaysExit) {
    const CrossCase& c = GetParam();
    eng::SceneObject* mover = nullptr;
    if (c.moverFirst) mover = Slider("mover", {c.start, 0}, c.speed, c.moverTrigger);
    eng::SceneObject* target = Box("target", {0, 0}, {1, 1}, c.targetTrigger);
    if (!c.moverFirst) mover = Slider("mover", {c.start, 0}, c.speed, c.moverTrigger);
    auto* moverLog = mover->AddComponent<TriggerLog>();
    auto* targetLog = target->AddComponent<TriggerLog>();
    Steps(50);
    for (const TriggerLog* log : {moverLog, targetLog}) {
        EXPECT_EQ(log->enters, 1);
        EXPECT_EQ(log->stays, c.stays);
        EXPECT_EQ(log->exits, 1);
    }
    EXPECT_GT(mover->transform().position().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerCrossing,
    // At 5 units a second (0.1 a step) the boxes overlap for 15 steps: one enter, 14 stays.
    ::testing::Values(CrossCase{"TriggerThroughSolid", true, false, true, -2, 5, 14},
                      CrossCase{"SolidThroughTrigger", false, true, true, -2, 5, 14},
                      CrossCase{"TriggerThroughTrigger", true, true, true, -2, 5, 14},
                      CrossCase{"TriggerThroughEarlierTrigger", true, true, false, -2, 5, 14},
                      // From clear on one side to clear on the other within one step: the
                      // sweep sees it, from either side.
                      CrossCase{"FastTriggerThroughTrigger", true, true, true, -0.8f, 80, 0},
                      CrossCase{"FastTriggerThroughEarlierTrigger", true, true, false, -0.8f, 80, 0}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Leave { DestroyObject, DisableCollider, DeactivateObject };
struct LeaveCase {
    const char* name;
    Leave how;
    bool otherIsTrigger;
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerLeaving : public TriggerPairTest, public ::testing::WithParamInterface<LeaveCase> {};

// A partner that goes away while touching: the zone hears no more stays, and one exit
// while the partner still exists to be named (a destroyed one goes at the end of its
// frame, after one more stay, and leaves nothing to name).
TEST_P(TriggerLeaving, ZoneHearsNoMoreStays) {
    const LeaveCase& c = GetParam();
    auto* zone = Box("zone", {0, 0}, {1, 1}, true)->AddComponent<TriggerLog>();
    eng::SceneObject* stone = Box("stone", {0.2f, 0}, {0.3f, 0.3f}, c.otherIsTrigger);
    Steps(3);
    ASSERT_EQ(zone->enters, 1);
    ASSERT_EQ(zone->stays, 2);
    if (c.how == Leave::DestroyObject) eng::Destroy(stone);
    if (c.how == Leave::DisableCollider) stone->GetComponent<eng::BoxCollider2D>()->SetEnabled(false);
    if (c.how == Leave::DeactivateObject) stone->SetActive(false);
    Steps(3);
    const bool destroyed = c.how == Leave::DestroyObject;
    EXPECT_EQ(zone->stays, destroyed ? 3 : 2);
    EXPECT_EQ(zone->exits, destroyed ? 0 : 1);
    EXPECT_EQ(zone->enters, 1);
    if (destroyed) return;
    // Back again: a fresh enter.
    if (c.how == Leave::DisableCollider) stone->GetComponent<eng::BoxCollider2D>()->SetEnabled(true);
    if (c.how == Leave::DeactivateObject) stone->SetActive(true);
    Steps(1);
    EXPECT_EQ(zone->enters, 2);
    EXPECT_EQ(zone->exits, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerLeaving,
                         ::testing::Values(LeaveCase{"DestroyedSolid", Leave::DestroyObject, false},
                                           LeaveCase{"DestroyedTrigger", Leave::DestroyObject, true},
                                           LeaveCase{"DisabledCollider", Leave::DisableCollider, true},
                                           LeaveCase{"DeactivatedTrigger", Leave::DeactivateObject, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A zone that goes while touching two partners: they stop hearing it, and still hear
// each other.
TEST_F(TriggerPairTest, PartnersOfADestroyedZoneCarryOn) {
    eng::SceneObject* zone = Box("zone", {0, 0}, {1, 1}, true);
    auto* a = Box("a", {0.2f, 0}, {0.3f, 0.3f}, true)->AddComponent<TriggerLog>();
    auto* b = Slider("b", {-0.1f, 0}, 0, false)->AddComponent<TriggerLog>();
    Steps(2);
    ASSERT_EQ(a->enters, 2);
    ASSERT_EQ(b->enters, 2);
    eng::Destroy(zone);
    Steps(3);
    // Two a step with both partners (before and in the zone's last frame), then one.
    EXPECT_EQ(a->stays, 2 + 2 + 1 + 1);
    EXPECT_EQ(b->stays, 2 + 2 + 1 + 1);
    EXPECT_EQ(a->exits, 0);
    EXPECT_EQ(b->exits, 0);
}

// Triggers on layers the matrix keeps apart never meet; allowed again, they enter.
TEST_F(TriggerPairTest, IgnoredLayersKeepTriggersApart) {
    const int item = eng::Layers::NameToLayer("Item"), effect = eng::Layers::NameToLayer("Effect");
    ASSERT_GE(item, 0);
    ASSERT_GE(effect, 0);
    eng::Physics2D::IgnoreLayerCollision(item, effect);
    auto* coin = Box("coin", {0, 0}, {1, 1}, true, "Item")->AddComponent<TriggerLog>();
    eng::SceneObject* blast = Slider("blast", {0.1f, 0}, 0, true);
    blast->layer = effect;
    auto* blastLog = blast->AddComponent<TriggerLog>();
    Steps(3);
    EXPECT_EQ(coin->enters, 0);
    EXPECT_EQ(blastLog->enters, 0);
    eng::Physics2D::IgnoreLayerCollision(item, effect, false);
    Steps(1);
    EXPECT_EQ(coin->enters, 1);
    EXPECT_EQ(blastLog->enters, 1);
}

// Callbacks come pair by pair in the order the colliders were made (the earlier first),
// enters before stays before exits, wherever the colliders stand.
TEST_F(TriggerPairTest, CallbacksComeInTheOrderTheCollidersWereMade) {
    struct Spot {
        const char* name;
        Vector2 at;
        bool dynamic;
    };
    // Made in this order, placed far from it: the tree holds them in another.
    const std::vector<Spot> spots = {{"c", {0.4f, 0}, true},
                                     {"zone", {0, 0}, false},
                                     {"a", {-0.5f, 0.3f}, false},
                                     {"b", {0.1f, -0.3f}, true}};
    auto build = [&](Vector2 shift) {
        eng::World::Get().Clear();
        CallLog::Calls().clear();
        for (const Spot& s : spots) {
            eng::SceneObject* o = s.dynamic ? Slider(s.name, s.at + shift, 0, true)
                                            : Box(s.name, s.at + shift, {0.5f, 0.5f}, true);
            if (std::string(s.name) == "zone") o->GetComponent<eng::BoxCollider2D>()->size = {1.2f, 1.2f};
            o->AddComponent<CallLog>();
        }
        Steps(2);
        eng::World::Get().Find("zone")->SetActive(false);
        Steps(1);
        return CallLog::Calls();
    };
    const std::vector<std::string> expected = {
        // Made c, zone, a, b; a and b do not touch. Each pair (earlier, later), the earlier
        // one's side first.
        "enter c<-zone", "enter zone<-c", "enter c<-b", "enter b<-c", "enter zone<-a", "enter a<-zone",
        "enter zone<-b", "enter b<-zone", "stay c<-zone", "stay zone<-c", "stay c<-b", "stay b<-c",
        "stay zone<-a", "stay a<-zone", "stay zone<-b", "stay b<-zone",
        // The zone goes dark: its partners hear the exit, the rest stay.
        "stay c<-b", "stay b<-c", "exit c<-zone", "exit a<-zone", "exit b<-zone"};
    EXPECT_EQ(build({0, 0}), expected);
    EXPECT_EQ(build({37.5f, -12.25f}), expected);
}

} // namespace
} // namespace physics_test
