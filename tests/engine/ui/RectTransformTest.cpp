/*
 * Checks how anchors, pivot, position and size become rectangles on screen, and how the canvas
 * scale enters into it. Layout values are in canvas units with y up, while screen rectangles are
 * in pixels with y down from the top left corner. Each test builds rects under the fixture's
 * canvas, changes their fields directly and reads the result at once, with no world step between.
 * The way back, from a wanted size or screen point to layout values, is tested as well.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

using eng::RectTransform;
using eng::UiRect;
using eng::Vector2;

namespace {
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect at720p;  // 1280x720: scale 1
    UiRect at1440p; // 2560x1440: scale 2
};

// In the bottom left case the lower edge is 20 units above the screen's bottom, so the top is 720
// - 20 - 50 = 650. With stretched anchors the size is added to the anchor span: 1280 - 40 = 1240
// wide, leaving 20 on each side.
const LayoutCase kCases[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     {590, 335, 100, 50},
     {1180, 670, 200, 100}},
    {"bottom left corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {100, 50},
     {10, 650, 100, 50},
     {20, 1300, 200, 100}},
    {"top right corner, pivot top right",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {60, 40},
     {1210, 10, 60, 40},
     {2420, 20, 120, 80}},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-40, -20},
     {20, 10, 1240, 700},
     {40, 20, 2480, 1400}},
    {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 640, 720}, {0, 0, 1280, 1440}},
};

void ExpectRect(const UiRect& got, const UiRect& want, const char* name) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << name;
    EXPECT_NEAR(got.y, want.y, 0.01f) << name;
    EXPECT_NEAR(got.w, want.w, 0.01f) << name;
    EXPECT_NEAR(got.h, want.h, 0.01f) << name;
}
} // namespace

class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, AnchorsPivotAndSizeAtTwoScreenSizes) {
    for (const auto& c : kCases) {
        auto* rt =
            eng::UiFactory::CreateRect(root, c.name, c.position, c.sizeDelta)->GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        // The same rect is measured at both sizes, so its screen rectangle must follow the current
        // screen and not one remembered from before.
        eng::Canvas::SetScreenSizeOverride({1280, 720});
        ExpectRect(rt->ScreenRect(), c.at720p, c.name);
        eng::Canvas::SetScreenSizeOverride({2560, 1440});
        ExpectRect(rt->ScreenRect(), c.at1440p, c.name);
    }
}

TEST_F(RectTransformTest, ScaleFollowsHeightOrWidthByMatch) {
    eng::Canvas::SetScreenSizeOverride({2560, 720}); // twice as wide, same height
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    canvas->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    canvas->matchWidthOrHeight = 0.5f;
    // The two scales blend by powers, not by a plain average: 2^0.5 * 1^0.5 is about 1.414, where
    // an average would give 1.5.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.0f), 1e-5f);
    // Expanding, the whole reference fits: by height on wide screens, by width on narrow ones.
    canvas->expand = true;
    // The scale is the smaller of w / 1280 and h / 720. For 2048x1536 these are 1.6 and about
    // 2.13, so 1.6. The match value is still 0.5 here and must have no effect.
    const struct {
        float w, h, scale;
    } expanding[] = {{2560, 720, 1}, {1560, 720, 1}, {1280, 720, 1}, {960, 720, 0.75f}, {2048, 1536, 1.6f}};
    for (const auto& e : expanding) {
        eng::Canvas::SetScreenSizeOverride({e.w, e.h});
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), e.scale) << e.w << "x" << e.h;
    }
}

TEST_F(RectTransformTest, ChildrenLayOutInsideTheirScaledParent) {
    auto* panel = eng::UiFactory::CreateRect(root, "Panel", {100, 0}, {200, 100});
    auto* child = eng::UiFactory::CreateRect(panel, "Child", {0, 0}, {20, 10})->GetComponent<RectTransform>();
    child->anchorMin = child->anchorMax = {1, 1};
    child->pivot = {1, 1};
    // The panel's centre is at (740, 360), so its top right corner is at (840, 310). The child's
    // pivot sits on that corner, which puts its left edge at 820.
    ExpectRect(child->ScreenRect(), {820, 310, 20, 10}, "child at the parent's top right");
    panel->transform().localScale = {2, 2, 1};
    // The parent doubles about its centre (740, 360): its top right moves to (940, 260).
    ExpectRect(child->ScreenRect(), {900, 260, 40, 20}, "child of a scaled parent");
}

TEST_F(RectTransformTest, SizeStaysInCanvasUnitsWhateverTheParentsScale) {
    auto* panel = eng::UiFactory::CreateRect(root, "Panel", {0, 0}, {200, 100});
    auto* strip =
        eng::UiFactory::CreateRect(panel, "Strip", {0, 0}, {-20, 30})->GetComponent<RectTransform>();
    strip->anchorMin = {0, 0};
    strip->anchorMax = {1, 0};               // as wide as the panel less 20, 30 high
    for (float scale : {1.0f, 2.5f, 0.0f}) { // a panel growing from nothing starts at 0
        panel->transform().localScale = {scale, scale, 1};
        // A size worked out by dividing screen pixels by the scale would fail at 0; this one is
        // 200 - 20 = 180 at each scale.
        const Vector2 size = strip->Size();
        EXPECT_FLOAT_EQ(size.x, 180) << "scale " << scale;
        EXPECT_FLOAT_EQ(size.y, 30) << "scale " << scale;
    }
    // The panel is still at scale 0 here. Across, the anchors span 200, so a width of 100 is
    // stored as 100 - 200 = -100; upwards they span nothing, so 40 is stored as it is.
    strip->SetSize({100, 40});
    EXPECT_FLOAT_EQ(strip->sizeDelta.x, -100);
    EXPECT_FLOAT_EQ(strip->sizeDelta.y, 40);
}

TEST_F(RectTransformTest, SetScreenPositionPutsThePivotThere) {
    auto* panel = eng::UiFactory::CreateRect(root, "Panel", {0, 0}, {400, 400});
    auto* rt = eng::UiFactory::CreateRect(panel, "Item", {30, 40}, {50, 50})->GetComponent<RectTransform>();
    // The panel covers 440 to 840 across and 160 to 560 down, so the first and last points lie
    // outside it: the position is not held inside the parent.
    for (Vector2 p : {Vector2{100, 100}, Vector2{640, 360}, Vector2{1000, 700}}) {
        rt->SetScreenPosition(p);
        EXPECT_NEAR(rt->ScreenPivot().x, p.x, 0.01f);
        EXPECT_NEAR(rt->ScreenPivot().y, p.y, 0.01f);
    }
    rt->SetScreenPosition({640, 300});
    EXPECT_NEAR(rt->anchoredPosition().x, 0, 0.01f);
    EXPECT_NEAR(rt->anchoredPosition().y, 60, 0.01f); // 60 px above the centre is +60 in canvas units
}
