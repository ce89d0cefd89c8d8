/*
 * Drives the on-screen stick with touches, scripted values and a controller, and checks the axes,
 * the thumb's place and the start and end events. The fixture builds a touch area over the left
 * half of the canvas, with the ring inside it and the thumb inside the ring, and binds the stick's
 * mode to a bool that tests can change. Pointer positions are screen pixels with y down, while the
 * axes have y up. Most of the checks work on a ring of radius 80 whose centre is found from the
 * layout.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiFixture.h"

using eng::Joystick;
using eng::Vector2;

class JoystickTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The binding is static and points into this fixture, so TearDown has to clear it before
        // the bool goes away.
        Joystick::BindModeSetting(&modeSetting);
        // The touch area is the left half; the ring (radius 80) sits 200 px in from the bottom left.
        auto* area =
            eng::UiFactory::CreateImage(root, "Joystick", {0, 0}, {0, 0}, nullptr, eng::Color::Clear());
        auto* art = area->rectTransform();
        art->anchorMin = {0, 0};
        art->anchorMax = {0.5f, 1};
        ring = eng::UiFactory::CreateImage(&area->gameObject(), "Background", {200, 200}, {160, 160});
        // Both anchors sit in the bottom left corner, which makes the position a plain offset from
        // there and keeps the size from stretching with the area.
        ring->rectTransform()->anchorMin = ring->rectTransform()->anchorMax = {0, 0};
        thumb = eng::UiFactory::CreateImage(&ring->gameObject(), "Thumb", {0, 0}, {60, 60});
        stick = area->gameObject().AddComponent<Joystick>();
        stick->background = ring;
        stick->thumb = thumb;
        stick->onMoveStart.Add(this, [this] { ++starts; });
        stick->onMoveEnd.Add(this, [this] { ++ends; });
        eng::World::Get().Step(0.016f);
    }
    void TearDown() override {
        Joystick::BindModeSetting(nullptr);
        UiFixture::TearDown();
    }
    // Taken from the layout each time, because a dynamic stick moves its ring to the finger and
    // another screen size moves it as well.
    Vector2 RingCentre() const { return ring->rectTransform()->ScreenRect().center(); }

    bool modeSetting = false;
    eng::Image* ring = nullptr;
    eng::Image* thumb = nullptr;
    Joystick* stick = nullptr;
    int starts = 0, ends = 0;
};

TEST_F(JoystickTest, AxesComeFromTheThumbOffsetAndAreClamped) {
    struct Case {
        Vector2 offset; // screen pixels from the ring's centre, y down
        Vector2 axes;
    };
    // An axis is the offset divided by the radius: 40 / 80 = 0.5. For (160, 160) the offset is 226
    // long and is first cut to 80, about 56.6 each way, giving 0.7071. The pair is shortened as a
    // whole, so a diagonal is no faster than a straight push.
    const Case cases[] = {
        {{40, 0}, {0.5f, 0}},
        {{0, -40}, {0, 0.5f}}, // up on screen is up on the stick
        {{-80, 0}, {-1, 0}},
        {{300, 0}, {1, 0}}, // beyond the ring: clamped to its edge
        {{160, 160}, {0.7071f, -0.7071f}},
    };
    Vector2 centre = RingCentre();
    // The screen is 720 high and y runs down, so 200 above the bottom edge is 520.
    EXPECT_EQ(centre, (Vector2{200, 520}));
    for (const auto& c : cases) {
        Down(centre);
        Move(centre + c.offset);
        EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-3f);
        EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-3f);
        // The thumb follows the finger up to the ring's edge and stops there, 80 pixels out.
        float m = std::min(c.offset.Magnitude(), 80.0f);
        EXPECT_NEAR(Vector2::Distance(thumb->rectTransform()->ScreenRect().center(), centre), m, 0.01f);
        Up(centre + c.offset);
        EXPECT_EQ(stick->Axes(), Vector2{});
        EXPECT_EQ(thumb->rectTransform()->ScreenRect().center(), centre);
    }
    // One start and one end for each of the five cases; moving during a touch raises no further
    // events.
    EXPECT_EQ(starts, 5);
    EXPECT_EQ(ends, 5);
}

TEST_F(JoystickTest, StaticStickTakesOnlyTouchesOnItsRing) {
    Down({600, 300}); // left half, but away from the ring
    EXPECT_FALSE(stick->IsTouched());
    Up({600, 300});
    // 70 pixels from the centre is within the radius of 80, so a touch need not land on the thumb.
    Down(RingCentre() + Vector2{70, 0});
    EXPECT_TRUE(stick->IsTouched());
}

TEST_F(JoystickTest, DynamicStickAppearsWhereTheFingerLandsOnTheLeft) {
    stick->SetDynamic(true);
    // SetDynamic writes the choice through the bound pointer, so it ends up in the setting itself.
    EXPECT_TRUE(modeSetting);
    stick->SetEnable(true);
    EXPECT_FALSE(ring->gameObject().activeSelf()); // hidden until touched
    Down({900, 300});                              // right half: not the stick's
    EXPECT_FALSE(stick->IsTouched());
    Up({900, 300});
    Down({500, 200});
    EXPECT_TRUE(ring->gameObject().activeSelf());
    EXPECT_EQ(RingCentre(), (Vector2{500, 200}));
    Move({500, 160});
    // 40 pixels up from where the finger landed, over a radius of 80.
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-4f);
    Up({500, 160});
    EXPECT_FALSE(ring->gameObject().activeSelf());
    EXPECT_EQ(ring->rectTransform()->anchoredPosition(), (Vector2{200, 200})); // back at its anchor
}

TEST_F(JoystickTest, EnableFollowsTheModeSetting) {
    stick->SetEnable(false);
    EXPECT_FALSE(ring->gameObject().activeSelf());
    Down(RingCentre());
    EXPECT_FALSE(stick->IsTouched());
    Up(RingCentre());
    stick->SetEnable(true);
    EXPECT_TRUE(ring->gameObject().activeSelf());
    // With the setting false, enabling gives the fixed stick, whose ring is visible at once. A
    // later change of the setting is picked up by the next SetEnable.
    EXPECT_FALSE(stick->dynamic);
    modeSetting = true; // chosen in the pause panel
    stick->SetEnable(true);
    EXPECT_TRUE(stick->dynamic);
    EXPECT_FALSE(ring->gameObject().activeSelf());
}

TEST_F(JoystickTest, DisablingMidMoveReleasesTheThumb) {
    Down(RingCentre());
    Move(RingCentre() + Vector2{50, 0});
    stick->SetEnable(false);
    EXPECT_EQ(stick->Axes(), Vector2{});
    // The finger is never lifted, so this end event comes from SetEnable; without it a listener
    // would go on believing that the stick is held.
    EXPECT_EQ(ends, 1);
}

TEST_F(JoystickTest, ScriptedAxesRaiseMoveStartAndEnd) {
    stick->SetScriptedAxes({0.5f, -2});
    // Scripted values are limited per axis: -2 becomes -1 and 0.5 stays, with no shortening of the
    // pair as a whole.
    EXPECT_EQ(stick->Axes(), (Vector2{0.5f, -1}));
    stick->SetScriptedAxes({1, 0});
    // Two non-zero settings in a row count as one movement; the end comes when both axes return to
    // zero.
    EXPECT_EQ(starts, 1);
    stick->SetScriptedAxes({0, 0});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(stick->Axes(), Vector2{});
}

TEST_F(JoystickTest, ControllerStickStandsInWithoutAFinger) {
    eng::Input::SetControllerStick({0.1f, 0}); // inside the dead zone
    EXPECT_EQ(stick->Axes(), Vector2{});
    eng::Input::SetControllerStick({1, 0});
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-5f);
    // Disabling the stick silences the controller as well, even though it is still pushed fully to
    // the right.
    stick->SetEnable(false);
    EXPECT_EQ(stick->Axes(), Vector2{});
}

TEST_F(JoystickTest, FingerDragAsTheBrowserSendsItMovesTheThumb) {
    // A 19.5:9 phone: finger 0 lands on the ring's centre and slides right, through the
    // input queue and the UI's raycast, which asks the stick through its filter base.
    eng::Canvas::SetScreenSizeOverride({1560, 720});
    // Lets the layout take up the new screen size before the ring's centre is read.
    eng::World::Get().Step(0.016f);
    const Vector2 centre = RingCentre();
    const eng::RaycastFilter& filter = *stick;
    EXPECT_TRUE(filter.IsRaycastLocationValid(centre));
    ASSERT_FALSE(eng::EventSystem::Get().RaycastAll(centre).empty());
    // The thumb is the innermost child and is drawn last, so it is the front hit; the touch still
    // has to reach the stick that owns it.
    EXPECT_EQ(eng::EventSystem::Get().RaycastAll(centre).front().object.get(), &thumb->gameObject());
    // FeedPointer queues the change. The press and six moves of 10 pixels are then handled
    // together by one ProcessInput.
    eng::Input::FeedPointer(eng::PointerChange::Kind::Down, 0, centre);
    for (int i = 1; i <= 6; ++i)
        eng::Input::FeedPointer(eng::PointerChange::Kind::Move, 0, centre + Vector2{10.0f * i, 0});
    eng::EventSystem::Get().ProcessInput();
    EXPECT_TRUE(stick->IsTouched());
    // Divides by the ring's measured half width, as the canvas may be scaled on this screen and
    // the radius need not be 80 pixels.
    EXPECT_NEAR(stick->Horizontal(), 60 / (ring->rectTransform()->ScreenRect().w / 2), 1e-3f);
    EXPECT_NEAR(thumb->rectTransform()->ScreenRect().center().x - centre.x, 60, 0.01f);
    eng::Input::FeedPointer(eng::PointerChange::Kind::Up, 0, centre + Vector2{60, 0});
    eng::EventSystem::Get().ProcessInput();
    EXPECT_FALSE(stick->IsTouched());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
}
