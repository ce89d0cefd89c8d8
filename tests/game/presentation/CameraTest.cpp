/*
 * Puts MainCamera on a real eng::Camera and checks how it follows the hero, stops at its limits,
 * zooms, shakes, slows time and reports the edges of its view. SetUp fixes the half height at 2.4
 * and the screen at 1280 by 720, from which the expected widths follow. Place positions camera and
 * hero, and Step then runs a frame with one physics step, in which the camera moves. Tests of
 * timers count default frames of a sixtieth of a second.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "game/presentation/MainCamera.h"
#include "support/WorldFixture.h"

namespace {

class CameraTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        eng::TweenManager::Install();
        heroObject = world().CreateObject("Hero");
        heroObject->transform().SetPosition({0, -1, 0});
        eng::SceneObject* o = world().CreateObject("Main Camera");
        cam = o->AddComponent<eng::Camera>();
        cam->orthographicSize = 2.4f;
        cam->pixelSize = {1280, 720};
        camera = o->AddComponent<MainCamera>();
        camera->hero = heroObject; // as the character manager hands it down
        // Lets the components start before a test moves anything.
        Frames(1);
    }
    void TearDown() override {
        // The time scale is global, so a slow motion left over would slow down the next test.
        eng::Time::setTimeScale(1);
        WorldFixture::TearDown();
    }
    float CamX() const { return camera->transform().position().x; }
    void Place(float camX, float heroX) {
        camera->transform().SetPosition({camX, 0, -10});
        heroObject->transform().SetPosition({heroX, -1, 0});
    }
    // One frame that holds exactly one physics step.
    void Step() { Frames(1, 0.02f); }

    eng::SceneObject* heroObject = nullptr;
    eng::Camera* cam = nullptr;
    MainCamera* camera = nullptr;
};

// An offset of 0.9 to either side leaves the camera alone. Beyond the dead zone it covers 6
// percent of the way to hero + 1 in one step: with the hero at 6.5 it goes from 5 to 5.15, with
// the hero at 3 from 5 to 4.94. Without canBack the move to the left is skipped.
TEST_F(CameraTest, TrailsTheHeroOutsideTheDeadZone) {
    struct Case {
        float camX, heroX;
        bool canBack;
        float expected;
    } cases[] = {
        {5, 5.9f, true, 5},                      // inside the dead zone
        {5, 4.1f, true, 5},                      // inside on the left
        {5, 6.5f, true, 5 + (7.5f - 5) * 0.06f}, // blends toward hero + 1
        {5, 3.0f, true, 5 + (4.0f - 5) * 0.06f}, // back to the left, still aiming at hero + 1
        {5, 3.0f, false, 5},                     // not following back
    };
    for (const auto& c : cases) {
        camera->canBack = c.canBack;
        Place(c.camX, c.heroX);
        Step();
        EXPECT_NEAR(CamX(), c.expected, 1e-4f) << "camera " << c.camX << ", hero " << c.heroX;
    }
}

// A limit is a whole point and not just an x: a camera at 40 ends up with the y and z of
// rightPoint too, which is why those differ from the starting values here.
TEST_F(CameraTest, SnapsToItsLimitsInAllThreeCoordinates) {
    camera->leftPoint = {0, 0.5f, -10};
    camera->rightPoint = {25.59f, 0.25f, -9};
    Place(40, 40);
    camera->transform().SetPosition({40, 1, -10});
    Step();
    EXPECT_EQ(camera->transform().position(), camera->rightPoint);
    Place(-5, -5);
    Step();
    EXPECT_EQ(camera->transform().position(), camera->leftPoint);
}

TEST_F(CameraTest, OnScreensWiderThanTheStreetsLayoutTheLimitsDrawInToItsPicture) {
    // The street of four tiles 8.53 wide, centred at 0 to 25.59: its picture spans -4.265
    // to 29.855. At 16:9 the far view is one tile wide and the laid-out limits hold.
    world().Instantiate(*eng::Resources::Load<eng::Prefab>("Prefabs/Map"), {});
    camera->leftPoint = {0, 0, -10};
    camera->rightPoint = {25.59f, 0, -10};
    struct Case {
        float width;       // pixels across 720 lines
        float left, right; // the camera's limits
    } cases[] = {
        {1280, 0, 25.59f},
        {1560, -4.265f + 2.4f * 1560 / 720 - 0.01f, 29.855f - 2.4f * 1560 / 720 + 0.01f}, // 19.5:9
    };
    // Half the view is 2.4 * width / 720. At 1280 that is 4.267, about the 4.265 of picture beyond
    // the left limit, so nothing changes. At 1560 it is 5.2, and the limits move in to 0.925 and
    // 24.665; the 0.01 lets the view reach just past the edge of the picture.
    for (const auto& c : cases) {
        cam->pixelSize = {c.width, 720};
        Place(-5, -5);
        Step();
        EXPECT_NEAR(CamX(), c.left, 1e-3f) << c.width;
        Place(40, 40);
        Step();
        EXPECT_NEAR(CamX(), c.right, 1e-3f) << c.width;
    }
}

TEST_F(CameraTest, ZoomTimersAccumulateUntilTheOppositeSwitch) {
    Place(5, 5);
    // The calls add up to about 0.92 s here. After the single SetFarSize call seven more bring
    // them to 62 frames or 1.03 s, past the one second asked for, which works only if the idle
    // count survives the interruption.
    for (int i = 0; i < 55; ++i) {
        camera->SetNearSize(1);
        Frames(1);
    }
    EXPECT_TRUE(camera->isFar) << "0.92 s of idle is not enough";
    camera->SetFarSize(0.5f); // a short interruption does not clear the idle count
    for (int i = 0; i < 7; ++i) {
        camera->SetNearSize(1);
        Frames(1);
    }
    EXPECT_FALSE(camera->isFar);
    EXPECT_FLOAT_EQ(camera->sizeSpeed, 2);
    // Switching to near clears the opposite timer, so earlier far calls do not count toward the
    // next switch.
    EXPECT_FLOAT_EQ(camera->timer_far, 0);
    Frames(120);
    EXPECT_NEAR(cam->orthographicSize, MainCamera::kNearSize, 0.01f) << "closed in on the idle hero";
    heroObject->transform().SetPosition({5, -2, 0});
    Frames(1);
    EXPECT_TRUE(camera->isFar) << "the band's near edge widens the view";
}

// The hero stands 7 units from the camera while half the view is about 4.27. With isFar off the
// size would otherwise shrink during these frames.
TEST_F(CameraTest, AHeroOutsideTheViewLeavesTheZoomAlone) {
    Place(5, 5);
    camera->followSpeed = 0; // the view stays put while the hero stands off it
    camera->isFar = false;
    heroObject->transform().SetPosition({12, -1, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 2.4f);
}

// The size drops by 0.05 at once, so a second shake on top would show as 2.30. It is back after
// 0.1 s, but isShakeZoom stays set for a while longer, so the flag and not the size tells whether
// a shake is still on.
TEST_F(CameraTest, OneZoomShakeAtATimeAndTheSizeReturns) {
    heroObject->transform().SetPosition({40, -1, 0}); // out of view: no blend meanwhile
    camera->transform().SetPosition({5, 0, -10});
    camera->ShakeZoom();
    camera->ShakeZoom();
    EXPECT_NEAR(cam->orthographicSize, 2.35f, 1e-5f) << "the second call did nothing";
    Frames(6);
    EXPECT_NEAR(cam->orthographicSize, 2.4f, 1e-5f);
    EXPECT_TRUE(camera->isShakeZoom);
    Frames(40);
    EXPECT_FALSE(camera->isShakeZoom);
    EXPECT_NEAR(cam->orthographicSize, 2.4f, 1e-5f);
}

// The duration runs in slowed time: 0.2 s at a fifth of the speed last a full real second. After
// 63 frames 1.05 real seconds have passed, or 0.21 of game time, and the scale is back at 1.
TEST_F(CameraTest, SlowMotionRestoresAfterItsGameTime) {
    camera->SlowMotion(0.2f, 0.2f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.2f);
    Frames(54); // 0.9 real seconds, 0.18 of game time
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.2f);
    Frames(9);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(CameraTest, EdgesOfTheViewCountAsShown) {
    Place(5, 5);
    const float left = camera->currentPosLeftPointX(), right = camera->currentPosRightPointX();
    EXPECT_NEAR(right - left, 8.5333f, 1e-3f) << "one tile across at the far size";
    eng::SceneObject* thing = world().CreateObject("thing");
    struct Case {
        float x;
        bool shown;
    } cases[] = {{left, true}, {right, true}, {left - 0.01f, false}, {right + 0.01f, false}, {5, true}};
    // Both edges count as inside. The object sits at a height of 40, far above the view, so x
    // alone decides.
    for (const auto& c : cases) {
        thing->transform().SetPosition({c.x, 40, 0});
        EXPECT_EQ(camera->isCameraShot(&thing->transform()), c.shown) << c.x;
    }
    EXPECT_NEAR(camera->currentPosBottomPointY(), -2.4f, 1e-4f);
}

} // namespace
