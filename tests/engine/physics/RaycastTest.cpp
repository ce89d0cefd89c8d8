/*
 * Fires rays and point queries at boxes whose faces sit at known places and compares the answers
 * with plain arithmetic. Box() places the targets and Steps() advances physics; where a test
 * queries without stepping first, the query itself must notice the change. One test works on a box
 * collider alone and checks its shape comparison against freshly collected shapes. World and query
 * settings are global, so the order of calls within a test matters.
 */
#include <ostream>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using eng::Vector2;

struct RayCase {
    // Also becomes the test's name suffix, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    const char* layer;
    float distance;
    const char* expectHit; // null: nothing
    float expectDistance;
};
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class RaycastMask : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastMask, HitsOnlyTheMaskedLayer) {
    const auto& c = GetParam();
    Box("enemy", {1, 0}, {1, 1}, true, "Enemy");
    Box("cask", {3, 0}, {1, 1}, false, "Casks");
    // The direction has length 2 but distances are in world units: the cask's near face is at 3 -
    // 0.5 = 2.5, and that is the distance expected. TooShort relies on this too, as a reach of 2.0
    // scaled by the direction would be 4 and would hit.
    eng::RaycastHit2D hit = eng::Physics2D::Raycast({0, 0}, {2, 0}, c.distance,
                                                    eng::Layers::GetMask({std::string_view(c.layer)}));
    if (!c.expectHit) {
        EXPECT_FALSE(hit);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, c.expectHit);
    EXPECT_NEAR(hit.distance, c.expectDistance, 0.02f);
    EXPECT_NEAR(hit.point.x, c.expectDistance, 0.02f);
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, RaycastMask,
    ::testing::Values(RayCase{"CasksBehindEnemy", "Casks", eng::Physics2D::kInfinity, "cask", 2.5f},
                      RayCase{"Enemy", "Enemy", eng::Physics2D::kInfinity, "enemy", 0.5f},
                      RayCase{"NothingOnHero", "Hero", eng::Physics2D::kInfinity, nullptr, 0},
                      RayCase{"TooShort", "Casks", 2.0f, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RayStartingInsideHitsAtZero) {
    Box("cask", {0, 0}, {1, 1}, false, "Casks");
    // The ray ends at x = 0.2, short of the face at 0.5, so only its start inside the box can
    // produce the hit.
    eng::RaycastHit2D hit = eng::Physics2D::Raycast({0.1f, 0}, {1, 0}, 0.1f, eng::Layers::GetMask({"Casks"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.point, (Vector2{0.1f, 0}));
}

TEST_F(PhysicsTest, RaySeesTransformMovedThisFrame) {
    eng::SceneObject* cask = Box("cask", {0, 5}, {1, 1}, false, "Casks");
    Steps(1);
    // No step follows, so the ray must pick up the new position itself. The near face is now at 2
    // - 0.5 = 1.5.
    cask->transform().localPosition = {2, 0, 0};
    eng::RaycastHit2D hit = eng::Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 1.5f, 0.02f);
}

TEST_F(PhysicsTest, BoxesResizedOrMovedInTheirObjectAreRebuilt) {
    eng::SceneObject* cask = Box("cask", {0, 5}, {1, 1}, false, "Casks");
    auto* box = cask->GetComponent<eng::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    // A ray along y = 4: the box reaches it only once it is grown or moved down.
    auto hits = [] { return static_cast<bool>(eng::Physics2D::Raycast({-3, 4}, {1, 0}, 6)); };
    Steps(1);
    EXPECT_FALSE(hits());
    // Grown about its centre at y = 5, the box spans 3.5 to 6.5 and crosses the ray; at height 1
    // it stops at 4.5.
    box->size = {1, 3};
    Steps(1);
    EXPECT_TRUE(hits()) << "grown";
    box->size = {1, 1};
    Steps(1);
    EXPECT_FALSE(hits()) << "shrunk back";
    box->offset = {0, -1};
    Steps(1);
    EXPECT_TRUE(hits()) << "offset";
}

TEST(BoxShapesTest, MatchesWhatItWouldCollect) {
    // A plain TEST has no fixture to prepare the world, so it is cleared here and again at the
    // end.
    eng::World::Get().Clear();
    eng::SceneObject* o = eng::World::Get().CreateObject("box");
    auto* box = o->AddComponent<eng::BoxCollider2D>();
    box->size = {2, 1};
    box->offset = {0.5f, 0};
    std::vector<eng::ColliderShape> built;
    box->CollectShapes(built);
    EXPECT_TRUE(box->ShapesMatch(built));
    struct Case {
        const char* name;
        std::vector<eng::ColliderShape> shapes;
    };
    std::vector<Case> cases{{"none", {}}, {"twice", {built[0], built[0]}}};
    // Edits a fresh copy of the built shapes, so each case differs from them in one respect only.
    auto changed = [&](auto edit) {
        std::vector<eng::ColliderShape> s = built;
        edit(s[0]);
        return s;
    };
    cases.push_back({"a corner moved", changed([](eng::ColliderShape& s) { s.points[2].x += 0.001f; })});
    cases.push_back({"a corner short", changed([](eng::ColliderShape& s) { s.points.pop_back(); })});
    cases.push_back({"a circle", changed([](eng::ColliderShape& s) { s.circle = true; })});
    cases.push_back({"a radius", changed([](eng::ColliderShape& s) { s.radius = 1; })});
    for (const Case& c : cases) {
        std::vector<eng::ColliderShape> collected;
        box->CollectShapes(collected);
        EXPECT_EQ(box->ShapesMatch(c.shapes), collected == c.shapes) << c.name;
        // The line above only demands agreement with a full comparison; this one pins the answer
        // to a mismatch.
        EXPECT_FALSE(box->ShapesMatch(c.shapes)) << c.name;
    }
    eng::World::Get().Clear();
}

TEST_F(PhysicsTest, TriggersCanBeLeftOutOfQueries) {
    Box("zone", {1, 0}, {1, 1}, true);
    EXPECT_TRUE(eng::Physics2D::Raycast({0, 0}, {1, 0}));
    eng::Physics2D::SetQueriesHitTriggers(false);
    EXPECT_FALSE(eng::Physics2D::Raycast({0, 0}, {1, 0}));
    EXPECT_EQ(eng::Physics2D::OverlapPoint({1, 0}), nullptr);
}

} // namespace
} // namespace physics_test
