/*
 * Checks how a rigidbody and the colliders under it work with the object's transform, and how
 * prefab text reaches their fields. Most tests build an object, set its fields, run some steps and
 * compare the result with hand arithmetic; the numbers imply a step of 0.02 seconds. Transforms
 * carry data both ways: physics writes the motion into them, and positions set by code must move
 * the body. The error tests swap the global log sink for one that collects messages, and put the
 * old one back before asserting.
 */
#include <ostream>

#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/physics/PolygonCollider2D.h"

namespace physics_test {
namespace {

using eng::Vector2;

struct GravityCase {
    const char* name;
    float gravityScale;
    eng::RigidbodyType2D type;
    // Scale 1 gives -10 * 0.02 * 5 = -1, and scale 3 gives -3. A kinematic body ignores gravity,
    // so its scale of 3 still gives 0.
    float expectVy; // after 5 steps under gravity (0, -10)
};
void PrintTo(const GravityCase& c, std::ostream* os) {
    *os << c.name;
}

class Gravity : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(Gravity, ScalesWorldGravityPerBody) {
    eng::Physics2D::SetGravity({0, -10});
    eng::SceneObject* o = eng::World::Get().CreateObject("actor");
    auto* rb = o->AddComponent<eng::Rigidbody2D>();
    rb->gravityScale = GetParam().gravityScale;
    rb->bodyType = GetParam().type;
    Steps(5);
    EXPECT_NEAR(rb->velocity().y, GetParam().expectVy, 1e-3f);
    EXPECT_LE(o->transform().position().y, 0);
    // Ties position to velocity: the object must have dropped exactly when a downward speed is
    // expected, so a velocity that never reaches the transform fails here.
    EXPECT_EQ(o->transform().position().y < -1e-4f, GetParam().expectVy < 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, Gravity,
                         ::testing::Values(GravityCase{"None", 0, eng::RigidbodyType2D::Dynamic, 0},
                                           GravityCase{"Normal", 1, eng::RigidbodyType2D::Dynamic, -1},
                                           GravityCase{"Falling", 3, eng::RigidbodyType2D::Dynamic, -3},
                                           GravityCase{"Kinematic", 3, eng::RigidbodyType2D::Kinematic, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, VelocityMovesTheTransformAndCodeMovesAreKept) {
    eng::SceneObject* o = eng::World::Get().CreateObject("actor");
    o->transform().localPosition = {0, 0, 2};
    auto* rb = o->AddComponent<eng::Rigidbody2D>();
    rb->gravityScale = 0;
    rb->SetVelocity({4, 0});
    Steps(5);
    // 4 units a second for 5 steps of 0.02 is 0.4.
    EXPECT_NEAR(o->transform().position().x, 0.4f, 1e-4f);
    EXPECT_EQ(o->transform().position().z, 2); // depth is not physics' business
    // Game code puts the actor back on its line: the body follows, it does not snap back.
    o->transform().localPosition = {10, -1.5f, 2};
    Steps(1);
    // One more step from the new place adds 4 * 0.02 = 0.08. The velocity survives the move, and
    // the jump itself must not be turned into speed.
    EXPECT_NEAR(o->transform().position().x, 10.08f, 1e-4f);
    EXPECT_NEAR(o->transform().position().y, -1.5f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 4, 1e-4f);
    EXPECT_EQ(o->transform().localEulerAngles.z, 0);
}

TEST_F(PhysicsTest, ChildColliderFollowsBodyAndFacingFlip) {
    eng::SceneObject* hero = eng::World::Get().CreateObject("Hero");
    hero->AddComponent<eng::Rigidbody2D>()->gravityScale = 0;
    eng::SceneObject* fist = eng::World::Get().CreateObject("fist", hero);
    auto* box = fist->AddComponent<eng::BoxCollider2D>();
    box->size = {0.4f, 0.4f};
    box->offset = {1, 0};
    // No step runs in this test, so each point query has to bring the collider up to date with the
    // transforms first.
    EXPECT_TRUE(box->OverlapPoint({1, 0}));
    EXPECT_FALSE(box->OverlapPoint({-1, 0}));
    hero->transform().localScale = {-1, 1, 1}; // turned to face left
    hero->transform().localPosition = {3, 0, 0};
    // The mirrored offset puts the box at 3 - 1 = 2. Were the flip ignored it would sit at 3 + 1 =
    // 4, which the next check rules out.
    EXPECT_TRUE(box->OverlapPoint({2, 0}));
    EXPECT_FALSE(box->OverlapPoint({4, 0}));
    // The fist has no body of its own, so the lookup must climb to the parent.
    EXPECT_EQ(box->attachedRigidbody(), hero->GetComponent<eng::Rigidbody2D>());
}

TEST_F(PhysicsTest, ConcavePolygonKeepsItsPointsAndItsNotch) {
    eng::SceneObject* o = eng::World::Get().CreateObject("ell");
    auto* poly = o->AddComponent<eng::PolygonCollider2D>();
    // An L: the square 1..2 x 1..2 is cut out.
    poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    EXPECT_EQ(poly->points.size(), 6u);
    // One point in each arm of the L, then one in the notch, which must stay empty although the
    // outline surrounds it on two sides.
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));
}

TEST_F(PhysicsTest, ZeroSizedColliderIsReportedOnceAndDoesNotCrash) {
    std::vector<std::string> errors;
    // The sink holds a reference to the local errors list, so it must not outlive this test.
    auto old = eng::Log::SetSink([&](eng::LogLevel level, const std::string& m) {
        if (level == eng::LogLevel::Error) errors.push_back(m);
    });
    eng::SceneObject* flat = Box("flat", {0, 0}, {0, 1}, true);
    // Overlaps the flat box, so the steps run with a possible partner in the same place.
    Box("stone", {0, 0}, {1, 1}, false);
    Steps(3);
    // Restored before the first ASSERT, because a failing ASSERT returns at once and would leave
    // the sink pointing at a dead list.
    eng::Log::SetSink(old);
    // Three steps but one message: the report must not repeat while the collider stays flat.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("BoxCollider2D on \"flat\""), std::string::npos) << errors[0];
    EXPECT_EQ(flat->GetComponent<eng::BoxCollider2D>()->OverlapPoint({0, 0}), false);
}

// Builds a root with a body and one child with a polygon trigger. Field values are text, as the
// loader takes them: points are "x y" pairs split by semicolons. The two parameters let a test
// pass good or bad text.
eng::Prefab ActorPrefab(const std::string& bodyType, const std::string& points) {
    eng::Prefab p;
    p.name = p.root.name = "Actor";
    p.path = "Prefabs/TestActor";
    p.root.components.push_back({"Rigidbody2D", true, {{"bodyType", bodyType}, {"gravityScale", "0"}}, 1});
    eng::ObjectDesc hit;
    hit.name = "hit";
    hit.components.push_back(
        {"PolygonCollider2D", true, {{"points", points}, {"isTrigger", "1"}, {"offset", "1 0"}}, 2});
    p.root.children.push_back(hit);
    return p;
}

TEST_F(PhysicsTest, PrefabFieldsConfigureTheComponents) {
    eng::Prefab p = ActorPrefab("Kinematic", "0 0; 1 0; 0 1");
    eng::SceneObject* o = eng::World::Get().Instantiate(p, {0, 0, 0});
    auto* rb = o->GetComponent<eng::Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType, eng::RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->gravityScale, 0);
    auto* poly = o->children()[0]->GetComponent<eng::PolygonCollider2D>();
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->points, (std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_TRUE(poly->isTrigger);
    EXPECT_EQ(poly->offset, (Vector2{1, 0}));
}

TEST_F(PhysicsTest, BadPrefabFieldNamesFileObjectAndField) {
    std::vector<std::string> errors;
    auto old = eng::Log::SetSink([&](eng::LogLevel level, const std::string& m) {
        if (level == eng::LogLevel::Error) errors.push_back(m);
    });
    // Two values that cannot be read: an unknown body type on the root and a word in place of a
    // number on the child.
    eng::Prefab p = ActorPrefab("Flying", "0 0; 1 0; zero 1");
    eng::SceneObject* o = eng::World::Get().Instantiate(p, {0, 0, 0});
    Steps(1);
    eng::Log::SetSink(old);
    // Bad fields must not stop the object from being created.
    ASSERT_NE(o, nullptr);
    ASSERT_GE(errors.size(), 2u);
    // "TestActor" occurs only in the prefab's path, not in its name "Actor", so this proves the
    // message names the file. The root's error is expected before the child's.
    EXPECT_NE(errors[0].find("TestActor"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("bodyType"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Flying"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("points"), std::string::npos) << errors[1];
}

} // namespace
} // namespace physics_test
