/*
 * Pins down the camera's mapping between world, screen and canvas coordinates, and which camera
 * counts as the main one. The mapping tests place a camera with a given size, target and position,
 * convert points one way and compare with hand-worked values, or convert them back. Screen
 * coordinates start at the top left with y running down, while canvas coordinates start at the
 * centre with y running up. Tests that loop over views clear the world after each case so that one
 * camera exists at a time.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "tests/engine/render/RenderTestWorld.h"

using eng::Camera;
using eng::Vector2;
using eng::Vector3;

namespace {
class CameraTest : public RenderTestWorld {};

// The size is half the view's height in world units, and pixels is the target the view fills.
struct ViewCase {
    float size;
    Vector2 pixels;
    Vector3 position;
};

const ViewCase kViews[] = {
    {2.4f, {1280, 720}, {0, 0, -10}},     {1.9f, {1280, 720}, {5.5f, -1, -10}},
    {5, {800, 600}, {-3, 2, -10}},        {2.4f, {1920, 1080}, {17, 0, -10}},
    {1, {720, 1280}, {0.25f, 0.5f, -10}}, {3.6f, {333, 217}, {-8, -4, -10}},
};
} // namespace

TEST_F(CameraTest, WorldAndScreenRoundTripAtEverySizeAndTarget) {
    const Vector3 points[] = {{0, 0, 0}, {1.5f, -2.25f, 0}, {-7, 3, 4}, {100, -50, 0}};
    for (const ViewCase& v : kViews) {
        Camera* cam = MakeCamera(v.position, v.size, v.pixels);
        for (Vector3 p : points) {
            // With the first view, (1.5, -2.25, 0) lands at 640 + 1.5 * 150 = 865 and 360 + 2.25 *
            // 150 = 697.5. Screen z keeps the distance from the camera, 10 here, without which the
            // way back could not restore z.
            Vector3 s = cam->WorldToScreenPoint(p);
            Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(back.x, p.x, 1e-3f) << v.size << " " << v.pixels.x;
            EXPECT_NEAR(back.y, p.y, 1e-3f) << v.size << " " << v.pixels.x;
            EXPECT_NEAR(back.z, p.z, 1e-4f);
        }
        // The camera's position is the screen's middle; the view's top edge is y = 0.
        Vector3 mid = cam->WorldToScreenPoint(v.position);
        EXPECT_NEAR(mid.x, v.pixels.x / 2, 1e-3f);
        EXPECT_NEAR(mid.y, v.pixels.y / 2, 1e-3f);
        Vector3 top = cam->WorldToScreenPoint({v.position.x, v.position.y + v.size, 0});
        EXPECT_NEAR(top.y, 0, 1e-3f);
        world().Clear();
    }
}

TEST_F(CameraTest, ScreenYRunsDownAndOneUnitIsHeightOverTwiceTheSize) {
    Camera* cam = MakeCamera({0, 0, -10}, 2.4f, {1280, 720});
    Vector3 up = cam->WorldToScreenPoint({0, 1, 0});
    Vector3 right = cam->WorldToScreenPoint({1, 0, 0});
    // 720 pixels over a view 2 * 2.4 = 4.8 units high give 150 pixels a unit, and going up lowers
    // y.
    EXPECT_NEAR(up.y, 360 - 150, 1e-3f);
    EXPECT_NEAR(right.x, 640 + 150, 1e-3f);
    EXPECT_NEAR(cam->pixelsPerUnit(), 150, 1e-4f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).z, 10, 1e-5f);
}

TEST_F(CameraTest, ViewEdgesMatchTheScreenCorners) {
    for (const ViewCase& v : kViews) {
        Camera* cam = MakeCamera(v.position, v.size, v.pixels);
        Vector3 topLeft = cam->ScreenToWorldPoint({0, 0, 0});
        Vector3 bottomRight = cam->ScreenToWorldPoint({v.pixels.x, v.pixels.y, 0});
        EXPECT_NEAR(cam->ViewLeft(), topLeft.x, 1e-4f);
        EXPECT_NEAR(cam->ViewTop(), topLeft.y, 1e-4f);
        EXPECT_NEAR(cam->ViewRight(), bottomRight.x, 1e-4f);
        EXPECT_NEAR(cam->ViewBottom(), bottomRight.y, 1e-4f);
        EXPECT_NEAR(cam->viewHeight(), 2 * v.size, 1e-5f);
        world().Clear();
    }
    // The far size shows 8.53 units across at 16:9.
    Camera* far = MakeCamera({0, 0, -10}, 2.4f, {1280, 720});
    // 4.8 units high times 1280 / 720 gives 8.533.
    EXPECT_NEAR(far->viewWidth(), 8.533f, 1e-3f);
}

TEST_F(CameraTest, OverlapCountsTouchingEdges) {
    Camera* cam = MakeCamera({0, 0, -10}, 1, {200, 200}); // view -1..1 both ways
    struct Case {
        Vector2 min, max;
        bool shown;
    } cases[] = {
        {{-0.5f, -0.5f}, {0.5f, 0.5f}, true}, {{1, 0}, {2, 1}, true},   {{1.01f, 0}, {2, 1}, false},
        {{-3, -3}, {-1.01f, 3}, false},       {{-5, -5}, {5, 5}, true}, {{0, 1.2f}, {0.1f, 2}, false},
    };
    // The box from -5 to 5 has no corner inside the view and still counts, as it covers the view,
    // and the last box misses in y alone.
    for (const Case& c : cases)
        EXPECT_EQ(cam->Overlaps(c.min, c.max), c.shown) << c.min.x << "," << c.min.y;
}

TEST_F(CameraTest, UsesTheDisplaySizeWhenNoTargetSizeIsSet) {
    ASSERT_TRUE(eng::Display::Open(true, 640, 480));
    Camera* cam = MakeCamera({0, 0, -10}, 2, {0, 0});
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_EQ(cam->pixelHeight(), 480);
    // 480 pixels over 4 units give 120 a unit, so a camera without its own target follows the
    // display.
    Vector3 s = cam->WorldToScreenPoint({1, 1, 0});
    EXPECT_NEAR(s.x, 320 + 120, 1e-3f);
    EXPECT_NEAR(s.y, 240 - 120, 1e-3f);
    eng::Display::Close();
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    Camera* plain = MakeCamera({}, 1, {100, 100}, "Untagged");
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = MakeCamera({}, 1, {100, 100}, "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), plain);
    tagged->SetEnabled(true);
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    plain->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Gone cameras are never the main one, whether removed or destroyed with their object.
    plain->gameObject().SetActive(true);
    tagged->gameObject().SetActive(true);
    world().Destroy(&tagged->gameObject());
    // Asked before the step too: a camera whose object has been given to Destroy has to drop out
    // at once, not when the world next steps.
    EXPECT_EQ(Camera::main(), plain);
    world().Step(1.0f / 60);
    EXPECT_EQ(Camera::main(), plain);
    world().Destroy(plain);
    world().Step(1.0f / 60);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CanvasSizeKeepsTheMatchedReferenceLength) {
    struct Case {
        float w, h;
        bool matchHeight;
        Vector2 expected;
    } cases[] = {
        {1280, 720, true, {1280, 720}},  {1920, 1080, false, {1280, 720}}, {1024, 768, true, {960, 720}},
        {1024, 768, false, {1280, 960}}, {2400, 1080, true, {1600, 720}},
    };
    for (const Case& c : cases) {
        // The reference is 1280 x 720. Matching height keeps 720 and scales the width, so 1024 x
        // 768 gives 1024 * 720 / 768 = 960; matching width keeps 1280 and gives 768 * 1280 / 1024
        // = 960 as the height.
        Vector2 size = Camera::CanvasSizeFor(c.w, c.h, c.matchHeight);
        EXPECT_NEAR(size.x, c.expected.x, 1e-2f) << c.w << "x" << c.h;
        EXPECT_NEAR(size.y, c.expected.y, 1e-2f) << c.w << "x" << c.h;
    }
}

TEST_F(CameraTest, WorldToCanvasIsCentredWithYUpAndRoundTrips) {
    for (const ViewCase& v : kViews) {
        Camera* cam = MakeCamera(v.position, v.size, v.pixels);
        const Vector2 canvas = Camera::CanvasSizeFor(v.pixels.x, v.pixels.y, true);
        Vector2 mid = cam->WorldToCanvasPoint(v.position, canvas);
        EXPECT_NEAR(mid.x, 0, 1e-2f);
        EXPECT_NEAR(mid.y, 0, 1e-2f);
        // The view's top-left corner is the canvas's.
        Vector2 corner = cam->WorldToCanvasPoint({cam->ViewLeft(), cam->ViewTop(), 0}, canvas);
        EXPECT_NEAR(corner.x, -canvas.x / 2, 1e-2f);
        EXPECT_NEAR(corner.y, canvas.y / 2, 1e-2f);
        Vector3 p{v.position.x + 0.75f, v.position.y - 0.4f, 0};
        Vector3 back = cam->CanvasToWorldPoint(cam->WorldToCanvasPoint(p, canvas), canvas);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        world().Clear();
    }
    // At 16:9 matched by height, one unit of a size-3.6 camera is 100 canvas units.
    Camera* cam = MakeCamera({2, 1, -10}, 3.6f, {1920, 1080});
    // The target has 150 pixels a unit but the canvas 720 / 7.2 = 100, so the result follows the
    // canvas passed in, not the pixels. The point lies one unit right of the camera and one below
    // it, hence (100, -100).
    Vector2 p = cam->WorldToCanvasPoint({3, 0, 0}, {1280, 720});
    EXPECT_NEAR(p.x, 100, 1e-2f);
    EXPECT_NEAR(p.y, -100, 1e-2f);
}
