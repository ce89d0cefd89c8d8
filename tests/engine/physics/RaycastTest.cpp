#include <ostream>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using eng::Vector2;

struct RayCase {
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
    eng::RaycastHit2D hit = eng::Physics2D::Raycast({0.1f, 0}, {1, 0}, 0.1f, eng::Layers::GetMask({"Casks"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.point, (Vector2{0.1f, 0}));
}

TEST_F(PhysicsTest, RaySeesTransformMovedThisFrame) {
    eng::SceneObject* cask = Box("cask", {0, 5}, {1, 1}, false, "Casks");
    Steps(1);
    cask->transform().localPosition = {2, 0, 0};
    eng::RaycastHit2D hit = eng::Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 1.5f, 0.02f);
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
