/*
 * Checks how the tutorial tips and touch controls react to the last input device. Input is fed
 * straight into the static Input state, a few frames run, and then text, arrow, alpha or screen
 * rectangle is read back. That state outlives a test, so it is reset on both sides of each one.
 * Two coordinate systems meet here: UI objects are placed from the canvas's bottom left, while
 * pointers and screen rectangles count from the top left, hence the conversions with 720.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/TouchControls.h"
#include "game/knapsack/Course2D.h"
#include "game/level/CourseTip.h"
#include "tests/game/actors/HeroFixture.h"

namespace {

using eng::Input;
using eng::PointerChange;

// The hero on the street under the HUD canvas; input starts untouched.
class TutorialControlsTest : public HeroFixture {
protected:
    // The base comes first because it makes the world in which the canvas is looked up.
    void SetUp() override {
        HeroFixture::SetUp();
        Input::Reset();
        canvas = world().Find("Canvas");
    }
    void TearDown() override {
        Input::Reset();
        HeroFixture::TearDown();
    }
    // A UI object at a canvas position from the bottom left, `size` across.
    eng::SceneObject* Ui(const char* name, eng::Vector2 at, eng::Vector2 size,
                         eng::SceneObject* parent = nullptr) {
        eng::SceneObject* o = world().CreateObject(name, parent ? parent : canvas);
        auto* rect = o->AddComponent<eng::RectTransform>();
        // With a parent, both anchors sit at its centre and the position is an offset from there;
        // without one, they sit at the canvas's bottom left corner.
        rect->anchorMin = rect->anchorMax = parent ? eng::Vector2{0.5f, 0.5f} : eng::Vector2{0, 0};
        rect->sizeDelta = size;
        o->transform().localPosition = {at.x, at.y, 0};
        o->AddComponent<eng::Image>();
        return o;
    }
    // Presses and releases within one input frame. BeginFrame starts that frame, and no world
    // frame runs here, so the caller must step the world for anything to notice the key.
    static void Key(SDL_Keycode key) {
        Input::BeginFrame();
        Input::SetKey(key, true);
        Input::SetKey(key, false);
    }
    static eng::UiRect Rect(eng::SceneObject* o) {
        return o->GetComponent<eng::RectTransform>()->ScreenRect();
    }
    eng::SceneObject* canvas = nullptr;
};

TEST_F(TutorialControlsTest, ATipIsWordedForTheDeviceUsedLast) {
    eng::SceneObject* box = Ui("Tip1", {800, 300}, {360, 96});
    auto* text = world().CreateObject("Text", box)->AddComponent<eng::Text>();
    // The text already on the object serves as the touch wording; the tip has separate fields just
    // for mouse, keys and pad.
    text->text = "Tap the fist to attack";
    eng::SceneObject* arrow = Ui("Arrow", {190, -90}, {72, 72}, box);
    auto* tip = box->AddComponent<CourseTip>();
    tip->mouseText = "Click the fist to attack";
    tip->keyText = "Press J to attack";
    tip->padText = "Press A to attack";
    tip->pointerArrows = true;
    Frames(1);
    EXPECT_EQ(text->text, "Tap the fist to attack");
    // Each case expects a wording different from the one before it, so a tip that fails to react
    // is caught. The touch case comes last and shows that the original text is kept and put back
    // after three replacements.
    struct Case {
        // The lambdas capture nothing, which lets them convert to plain function pointers.
        void (*use)();
        const char* wording;
        bool arrow;
    } cases[] = {
        {[] { Key(SDLK_j); }, "Press J to attack", false},
        {[] { Input::SetControllerButton("Attack", true); }, "Press A to attack", false},
        {[] {
             Input::FeedPointer(PointerChange::Kind::Down, Input::kMousePointerId, {5, 5});
         },
         "Click the fist to attack", true},
        {[] {
             Input::FeedPointer(PointerChange::Kind::Down, 0, {5, 5});
         },
         "Tap the fist to attack", true},
    };
    for (const auto& c : cases) {
        c.use();
        Frames(1);
        EXPECT_EQ(text->text, c.wording);
        EXPECT_EQ(arrow->activeSelf(), c.arrow) << c.wording << ": the arrow points at the fist";
    }
}

TEST_F(TutorialControlsTest, TheTipOnShowMovesOffTheHeroAndItsArrowStays) {
    auto* course = world().CreateObject("CourseWindow", canvas)->AddComponent<Course2D>();
    // Right over the hero, who stands at the screen's centre (x 0 is the camera's).
    const eng::Vector3 feet =
        camera->GetComponent<eng::Camera>()->WorldToScreenPoint(heroObject->transform().position());
    // feet.y counts down from the top, so 720 - feet.y turns it into a height from the bottom, and
    // the added 120 puts the tip over the hero's body.
    eng::SceneObject* box = Ui("Tip0", {feet.x, 720 - feet.y + 120}, {380, 132});
    eng::SceneObject* arrow = Ui("Arrow", {-165, -100}, {72, 72}, box);
    course->_tipBoxs.emplace_back(box);
    course->_tipBoxs.emplace_back(Ui("Tip1", {100, 100}, {100, 100}));
    Frames(2);
    ASSERT_TRUE(box->activeInHierarchy());
    const eng::UiRect tip = Rect(box);
    // The hero's area reaches 0.65 * 150 = 97.5 pixels to either side of the feet and 2.2 * 150 =
    // 330 pixels above them. Screen y grows downwards, so the top is the smaller value.
    const float left = feet.x - 0.65f * 150, right = feet.x + 0.65f * 150;
    const float top = feet.y - 2.2f * 150, bottom = feet.y;
    // Two rectangles are apart as soon as one lies wholly past a single edge of the other;
    // touching edges count as apart.
    const bool clear = tip.x + tip.w <= left || tip.x >= right || tip.y + tip.h <= top || tip.y >= bottom;
    EXPECT_TRUE(clear) << "tip at " << tip.x << "," << tip.y << " " << tip.w << "x" << tip.h << "; hero "
                       << left << ".." << right << " x, " << top << ".." << bottom << " y";
    const eng::UiRect a = Rect(arrow);
    // The arrow is a child of the tip and would move along with it. It was placed 165 left of the
    // tip's centre, which was at feet.x, so its own centre must still be at feet.x - 165.
    EXPECT_NEAR(a.x + a.w / 2, feet.x - 165, 1) << "the arrow keeps pointing where it was put";
}

TEST_F(TutorialControlsTest, TheStickAndButtonsFadeAfterAKeyAndComeBackAtATouchOrAMousePressOnThem) {
    eng::SceneObject* button = Ui("Attack", {1140, 140}, {170, 170});
    auto* face = button->GetComponent<eng::Image>();
    auto* fade = world().CreateObject("TouchControls", canvas)->AddComponent<TouchControls>();
    fade->controls.emplace_back(button);
    Frames(1);
    EXPECT_FLOAT_EQ(face->color.a, 1);

    Key(SDLK_RIGHT);
    Frames(30);
    EXPECT_FALSE(fade->Shown());
    EXPECT_FLOAT_EQ(face->color.a, 0) << "faded after a key";

    // The first and last cases use the same point away from the button, so just the device
    // differs: a touch brings the controls back from anywhere, a mouse press only when it lands on
    // them. The button's height of 140 from the bottom becomes 720 - 140 = 580 from the top.
    struct Case {
        const char* what;
        int pointer;
        eng::Vector2 at; // screen pixels, top left origin
        bool comesBack;
    } cases[] = {{"a click on the street", Input::kMousePointerId, {400, 300}, false},
                 {"a click on the button", Input::kMousePointerId, {1140, 720 - 140}, true},
                 {"a touch anywhere", 0, {400, 300}, true}};
    for (const auto& c : cases) {
        // Hides the controls again, so that no case passes on what the previous one left showing.
        Key(SDLK_j);
        Frames(30);
        ASSERT_FALSE(fade->Shown()) << c.what;
        Input::BeginFrame();
        Input::FeedPointer(PointerChange::Kind::Down, c.pointer, c.at);
        Frames(1);
        // The pointer is lifted and a new input frame begun, so the press does not carry over into
        // the next case.
        Input::FeedPointer(PointerChange::Kind::Up, c.pointer, c.at);
        Input::BeginFrame();
        Frames(30);
        EXPECT_EQ(fade->Shown(), c.comesBack) << c.what;
        EXPECT_FLOAT_EQ(face->color.a, c.comesBack ? 1.0f : 0.0f) << c.what;
    }
}

} // namespace
