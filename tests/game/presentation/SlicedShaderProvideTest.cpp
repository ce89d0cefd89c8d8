/*
 * Checks that SlicedShaderProvide turns a sprite's border and its object's scale into a material,
 * and that the draw list then stretches the middle of the sprite while the border keeps its size.
 * Each test makes a sprite from a box whose border is given as text, adds the component and steps
 * the world so that it can run. Only then are the material's floats or the draw list read.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer2D.h"
#include "game/presentation/SlicedShaderProvide.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace {
class SlicedShaderProvideTest : public RenderTestWorld {};

struct SliceCase {
    int w, h;
    const char* border; // left bottom right top
    eng::Vector3 scale;
    float l, r, t, b;
};
} // namespace

TEST_F(SlicedShaderProvideTest, ComputesOuterAndInnerEdgesAndScale) {
    // The inner edges are fractions of the sprite's size, counted from the left and the bottom.
    // For 200 x 100 with border 20 10 30 40, left is 20/200 = 0.1, right 1 - 30/200 = 0.85, top 1
    // - 40/100 = 0.6 and bottom 10/100 = 0.1. A zero border puts them on the outer edges, and a
    // negative scale keeps its sign.
    const SliceCase cases[] = {
        {200, 100, "20 10 30 40", {1, 1, 1}, 0.1f, 0.85f, 0.6f, 0.1f},
        {60, 60, "20 20 20 20", {5, 2, 1}, 1 / 3.0f, 2 / 3.0f, 2 / 3.0f, 1 / 3.0f},
        {50, 80, "0 0 0 0", {-1, 0.5f, 1}, 0, 1, 1, 0},
    };
    for (const SliceCase& c : cases) {
        world().Clear();
        eng::SpriteRenderer* r =
            MakeSprite("bar", {0, 0, 0}, Box(c.w, c.h, std::string("data-border=\"") + c.border + "\""));
        r->transform().localScale = c.scale;
        auto* p = r->gameObject().AddComponent<SlicedShaderProvide>();
        world().Step(0.02f);
        ASSERT_TRUE(p->_d_material) << c.border;
        const eng::Material& m = *p->_d_material;
        EXPECT_EQ(m.shaderName, "Norv/Sprites-Sliced");
        // The renderer has to draw with the very material the component holds, or later changes to
        // its floats would not show.
        EXPECT_EQ(r->sharedMaterial, p->_d_material);
        EXPECT_FLOAT_EQ(m.GetFloat("_ll"), 0);
        EXPECT_FLOAT_EQ(m.GetFloat("_rl"), 1);
        EXPECT_FLOAT_EQ(m.GetFloat("_tl"), 1);
        EXPECT_FLOAT_EQ(m.GetFloat("_bl"), 0);
        EXPECT_FLOAT_EQ(m.GetFloat("_l"), c.l) << c.border;
        EXPECT_FLOAT_EQ(m.GetFloat("_r"), c.r) << c.border;
        EXPECT_FLOAT_EQ(m.GetFloat("_t"), c.t) << c.border;
        EXPECT_FLOAT_EQ(m.GetFloat("_b"), c.b) << c.border;
        EXPECT_FLOAT_EQ(m.GetFloat("_sx"), c.scale.x);
        EXPECT_FLOAT_EQ(m.GetFloat("_sy"), c.scale.y);
    }
}

TEST_F(SlicedShaderProvideTest, FollowsScaleChangesAndSkipsWithoutASprite) {
    // One object has no renderer at all, the other a renderer without a sprite; neither may get a
    // material.
    eng::SceneObject* bare = world().CreateObject("bare");
    auto* lonely = bare->AddComponent<SlicedShaderProvide>();
    eng::SpriteRenderer* empty = MakeSprite("empty", {0, 0, 0}, nullptr);
    auto* waiting = empty->gameObject().AddComponent<SlicedShaderProvide>();
    world().Step(0.02f);
    EXPECT_FALSE(lonely->_d_material);
    EXPECT_FALSE(waiting->_d_material);

    // A sprite that arrives later is picked up by the next step, so the component has to keep
    // looking.
    empty->sprite = Box(60, 60, "data-border=\"20 20 20 20\"");
    world().Step(0.02f);
    ASSERT_TRUE(waiting->_d_material);
    empty->transform().localScale = {3, 4, 1};
    world().Step(0.02f);
    EXPECT_FLOAT_EQ(waiting->_d_material->GetFloat("_sx"), 3);
    EXPECT_FLOAT_EQ(waiting->_d_material->GetFloat("_sy"), 4);
}

TEST_F(SlicedShaderProvideTest, ScaleStretchesTheMiddleWhileTheBorderKeepsItsSize) {
    MakeCamera();
    eng::SpriteRenderer* r = MakeSprite("bar", {0, 0, 0}, Box(60, 60, "data-border=\"20 20 20 20\""));
    r->transform().localScale = {5, 2, 1};
    auto list = eng::Renderer2D::BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(list[0].sliced); // plain scaling until the provider steps in

    r->gameObject().AddComponent<SlicedShaderProvide>();
    world().Step(0.02f);
    list = eng::Renderer2D::BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].sliced);
    // The whole quad still follows the scale: 60 x 5 = 300 wide and 60 x 2 = 120 high.
    EXPECT_NEAR(list[0].dst.w, 300, 0.01f);
    EXPECT_NEAR(list[0].dst.h, 120, 0.01f);
    EXPECT_NEAR(list[0].pixelsPerSourcePixel, 1, 1e-5f); // 20 px borders, not 100 and 40
}
