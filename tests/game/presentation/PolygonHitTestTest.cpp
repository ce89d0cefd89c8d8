/*
 * Tests the point-in-polygon check on its own and then through the two widgets that use it to
 * narrow their clickable area. Polygons are given relative to an offset, which for the widgets is
 * the object's pivot. The widget tests press and release at chosen points and look at what a hit
 * sets off: a click, a tween, a backdrop and a log line.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "game/presentation/ImagePlus.h"
#include "game/presentation/PolygonHitTest.h"
#include "game/presentation/UnregularButtonWithCollider.h"
#include "tests/engine/ui/UiFixture.h"

using eng::Vector2;

namespace {
const std::vector<Vector2> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// An editor tween component that counts how often it is played forward.
class FakeTween : public eng::TweenAnimation {
public:
    int forwards = 0;
    void CountForward() { ++forwards; }
};
// The count can go up only through the registered operation, because nothing calls CountForward
// directly. The name PlayForward must match what the button asks for, and the base lets it find
// this type as a TweenAnimation.
const auto fakeTween = eng::Register<FakeTween>("CountingTweenAnimation")
                           .Base<eng::TweenAnimation>()
                           .Op("PlayForward", &FakeTween::CountForward);
} // namespace

TEST(PolygonHitTestTest, SquareAtAnOffset) {
    struct Case {
        Vector2 point;
        bool inside;
        const char* why;
    };
    // With the offset the square covers 100 to 110 across and 50 to 60 upward. The bottom edge
    // belongs to it and the top edge does not, so of two squares stacked edge to edge just one
    // claims a point on the shared line.
    const Case cases[] = {
        {{105, 55}, true, "middle"},           {{95, 55}, false, "left of it"},
        {{105, 65}, false, "above it"},        {{105, 50}, true, "on the bottom edge"},
        {{105, 60}, false, "on the top edge"}, {{115, 55}, false, "right of it"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PolygonHitTest::Contains(kSquare, {100, 50}, c.point), c.inside) << c.why;
}

TEST(PolygonHitTestTest, ConcaveShapeAndDegenerateInput) {
    // A "U": the notch between the arms is outside.
    const std::vector<Vector2> u{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    // The point (15, 20) lies within the outer bounds of the shape, so a plain box check would
    // wrongly accept it; (15, 5) is in the bar below the notch.
    EXPECT_TRUE(PolygonHitTest::Contains(u, {}, {5, 20}));
    EXPECT_FALSE(PolygonHitTest::Contains(u, {}, {15, 20}));
    EXPECT_TRUE(PolygonHitTest::Contains(u, {}, {15, 5}));
    // Fewer than three points enclose nothing, so even the middle of a two-point line is outside.
    EXPECT_FALSE(PolygonHitTest::Contains({}, {}, {0, 0}));
    EXPECT_FALSE(PolygonHitTest::Contains({{0, 0}, {10, 10}}, {}, {5, 5}));
}

using PolygonWidgetsTest = UiFixture;

TEST_F(PolygonWidgetsTest, ImagePlusTakesHitsOnlyInsideItsPolygon) {
    auto* o = eng::UiFactory::CreateRect(root, "Shape", {0, 0}, {200, 200});
    auto* img = o->AddComponent<ImagePlus>();
    img->collider = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}; // around the pivot
    int clicks = 0;
    o->AddComponent<eng::Button>()->onClick.Add(this, [&] { ++clicks; });
    EXPECT_TRUE(img->IsRaycastLocationValid(At(0, 0)));
    EXPECT_FALSE(img->IsRaycastLocationValid(At(80, 80))); // in the rectangle, outside the polygon
    // The rectangle reaches 100 from the centre and the polygon 50, so the first press and release
    // must fall through and the second pair gives the one click.
    Down(At(80, 80));
    Up(At(80, 80));
    Down(At(20, -20));
    Up(At(20, -20));
    EXPECT_EQ(clicks, 1);
}

// The collider component comes first because ImagePlus has the points as soon as it is added, with
// no frame in between.
TEST_F(PolygonWidgetsTest, PointsComeFromTheObjectsPolygonCollider) {
    auto* o = eng::UiFactory::CreateRect(root, "Shape", {0, 0}, {200, 200});
    o->AddComponent<eng::PolygonCollider2D>()->points = kSquare;
    auto* img = o->AddComponent<ImagePlus>();
    EXPECT_EQ(img->collider, kSquare);
}

TEST_F(PolygonWidgetsTest, IrregularButtonPlaysItsTweenAndShowsItsBackdrop) {
    auto* o = eng::UiFactory::CreateImage(root, "Pentagon", {100, 0}, {200, 200});
    auto* button = o->gameObject().AddComponent<UnregularButtonWithCollider>();
    auto* tween = o->gameObject().AddComponent<FakeTween>();
    auto* bg = eng::World::Get().CreateObject("Glow");
    bg->SetActive(false);
    button->bg = bg;
    // Centre-origin space: the object's pivot is at (100, 0); the square spans 0..10 from it.
    button->polygonCollider = kSquare;
    std::vector<std::string> lines;
    auto old = eng::Log::SetSink([&](eng::LogLevel, const std::string& m) { lines.push_back(m); });
    // Screen x is 640 at the centre, so this point is at 95, just left of the pivot at 100 and
    // outside the square, though well within the 200 wide image. The press below is at 105 and
    // hits.
    EXPECT_FALSE(button->ClickAt({640 + 95, 365}));
    EXPECT_EQ(tween->forwards, 0);
    Down({640 + 105, 365});
    Up({640 + 105, 365});
    // The sink writes to a local vector, so the old one goes back before that vector ends, and
    // before a failing check could log into it.
    eng::Log::SetSink(old);
    EXPECT_EQ(tween->forwards, 1);
    EXPECT_TRUE(bg->activeSelf());
    // A single entry means that the hit logged once and the refused ClickAt logged nothing.
    EXPECT_EQ(lines, std::vector<std::string>{"这是一个正五边形!"});
}
