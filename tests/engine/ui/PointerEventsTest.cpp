/*
 * Drives the UI event system with simulated pointers and checks which object gets each event, and
 * in what order. The fixture builds a canvas 1280x720 in size, At turns canvas positions into
 * screen points, and Down, Move and Up go straight to the event system, so most tests need no
 * world step. Results come back through listeners that bump local counters or append to a log.
 * Expected logs are compared whole, so an extra, missing or reordered event fails the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using eng::PointerEventData;
using eng::Vector2;

namespace {
// Takes hits only on its left half.
class LeftHalfImage : public eng::Image {
public:
    // Both the point and the rect are in screen pixels. An image 200 wide at the centre starts at
    // x 540, so its limit is 640: a point at 590 hits and one at 690 passes through.
    bool IsRaycastLocationValid(Vector2 p) const override {
        eng::UiRect r = rectTransform()->ScreenRect();
        return p.x < r.x + r.w / 2;
    }
};

struct Recorder {
    std::vector<std::string> log;
    void Watch(eng::EventTrigger* t, const std::string& who) {
        // The listener outlives this call, so it holds its own copies of both strings. The
        // recorder itself is held by address and must stay in place while the watched triggers can
        // still fire.
        auto add = [&](eng::Event<PointerEventData&>& ev, std::string what) {
            ev.Add(this, [this, who, what](PointerEventData&) { log.push_back(who + " " + what); });
        };
        // The drag event is left out of the log, so a test that needs the moves listens to it
        // separately.
        add(t->pointerEnter, "enter");
        add(t->pointerExit, "exit");
        add(t->pointerDown, "down");
        add(t->pointerUp, "up");
        add(t->pointerClick, "click");
        add(t->beginDrag, "begin");
        add(t->endDrag, "end");
        add(t->drop, "drop");
    }
};
} // namespace

class PointerEventsTest : public UiFixture {
protected:
    // The button is centred on pos and reaches 100 units to each side and 50 up and down. The
    // listener keeps the pointer to the counter, which must stay valid as long as the button can
    // be clicked.
    eng::Button* MakeButton(const char* name, Vector2 pos, int* clicks) {
        auto* b = eng::UiFactory::CreateButton(root, name, pos, {200, 100}, name);
        b->onClick.Add(this, [clicks] { ++*clicks; });
        return b;
    }
    eng::EventTrigger* MakeTrigger(eng::SceneObject* parent, const char* name, Vector2 pos, Vector2 size) {
        auto* img = eng::UiFactory::CreateImage(parent, name, pos, size);
        return img->gameObject().AddComponent<eng::EventTrigger>();
    }
};

TEST_F(PointerEventsTest, TheTopmostHitTakesThePress) {
    int under = 0, over = 0;
    MakeButton("Under", {0, 0}, &under);
    MakeButton("Over", {50, 0}, &over); // later sibling: drawn on top
    // Under covers x from -100 to 100 and Over from -50 to 150, so both lie beneath x 40, while
    // -90 is on Under alone.
    Down(At(40, 0));
    Up(At(40, 0));
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    Down(At(-90, 0)); // only the lower one is there
    Up(At(-90, 0));
    EXPECT_EQ(under, 1);

    // A canvas with a higher sort order lies above, whatever the creation order.
    int top = 0;
    auto* second = eng::UiFactory::CreateCanvas("Top", 5);
    eng::UiFactory::CreateButton(&second->gameObject(), "Cover", {0, 0}, {400, 400}, "")
        ->onClick.Add(this, [&] { ++top; });
    // Raising the first canvas from below 5 to 10 puts it over the second one, although Cover was
    // made last and is large enough to cover the point.
    canvas->sortingOrder = 10;
    Down(At(40, 0));
    Up(At(40, 0));
    EXPECT_EQ(over, 2);
    EXPECT_EQ(top, 0);
    auto hits = eng::EventSystem::Get().RaycastAll(At(40, 0));
    // Fewer than three hits stops the test here, since front and back on an empty list would be
    // undefined.
    ASSERT_GE(hits.size(), 3u);
    EXPECT_EQ(hits.front().object->name, "Over"); // its label takes no hits
    EXPECT_EQ(hits.back().object->name, "Cover");
}

TEST_F(PointerEventsTest, HitFilterLetsPointsThroughToWhatIsBelow) {
    int below = 0, filtered = 0;
    MakeButton("Below", {0, 0}, &below);
    // A bare rect is used so that the half image is the object's only graphic. The button on the
    // same object then gets just the presses this image lets in.
    auto* o = eng::UiFactory::CreateRect(root, "Filtered", {0, 0}, {200, 100});
    auto* img = o->AddComponent<LeftHalfImage>();
    o->AddComponent<eng::Button>()->onClick.Add(this, [&] { ++filtered; });
    (void)img;
    Down(At(-50, 0)); // left half: the filtered image
    Up(At(-50, 0));
    Down(At(50, 0)); // right half: through to the button below
    Up(At(50, 0));
    EXPECT_EQ(filtered, 1);
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(eng::EventSystem::Get().IsPointerOverUI(At(50, 0)));
    // The canvas fills the whole screen but does not count as UI by itself: this point is on the
    // screen with no element under it.
    EXPECT_FALSE(eng::EventSystem::Get().IsPointerOverUI(At(400, 300)));
}

TEST_F(PointerEventsTest, ClickNeedsPressAndReleaseOnTheSameObject) {
    struct Case {
        const char* name;
        Vector2 press, release;
        int clicks;
    };
    // A covers x from -100 to 100 and B from -500 to -300, so x 400 is on neither and -400 is on
    // B. B must stay at zero even when the release lands on it.
    const Case cases[] = {
        {"press and release inside", {0, 0}, {10, 5}, 1},
        {"released outside", {0, 0}, {400, 0}, 0},
        {"pressed outside, released inside", {400, 0}, {0, 0}, 0},
        {"released on another button", {0, 0}, {-400, 0}, 0},
    };
    for (const auto& c : cases) {
        int clicks = 0, other = 0;
        auto* a = MakeButton("A", {0, 0}, &clicks);
        auto* b = MakeButton("B", {-400, 0}, &other);
        Down(At(c.press.x, c.press.y));
        Up(At(c.release.x, c.release.y));
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(other, 0) << c.name;
        // The listeners point at this round's counters, and the next round puts new buttons in the
        // same places. Both must therefore go before the counters leave scope.
        eng::World::Get().Destroy(&a->gameObject());
        eng::World::Get().Destroy(&b->gameObject());
        eng::World::Get().Step(0.016f);
    }
}

TEST_F(PointerEventsTest, NotInteractableButtonsDoNotClickAndTintAsDisabled) {
    int clicks = 0;
    auto* b = MakeButton("A", {0, 0}, &clicks);
    b->SetInteractable(false);
    Down(At(0, 0));
    Up(At(0, 0));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->targetGraphic->tint, b->disabledColor);
    b->SetInteractable(true);
    Down(At(0, 0));
    // The pressed colour has to be read between press and release, while the button is held.
    EXPECT_EQ(b->targetGraphic->tint, b->pressedColor);
    Up(At(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, EnterAndExitFollowThePointer) {
    Recorder rec;
    rec.Watch(MakeTrigger(root, "Area", {0, 0}, {100, 100}), "area");
    Move(At(300, 0));
    Move(At(0, 0));
    Move(At(10, 10)); // still inside: nothing new
    Down(At(10, 10));
    Move(At(300, 0)); // leaving while pressed
    Up(At(300, 0));
    // The drag begins on the pressed object even though the same move has already left it. There
    // is no click, as the release is elsewhere, and no drop, as nothing lies under the pointer.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"area enter", "area down", "area exit", "area begin",
                                                 "area up", "area end"}));
}

TEST_F(PointerEventsTest, DragBeginsPastTheThresholdAndDropsOnTheTarget) {
    Recorder rec;
    auto* source = MakeTrigger(root, "Source", {-300, 0}, {100, 100});
    auto* target = MakeTrigger(root, "Target", {300, 0}, {100, 100});
    rec.Watch(source, "source");
    rec.Watch(target, "target");
    std::vector<Vector2> dragged;
    source->drag.Add(this, [&](PointerEventData& e) { dragged.push_back(e.position); });
    eng::SceneObject* dropHit = nullptr;
    // The hit is read inside the callback, since it describes the pointer at that moment: the
    // event goes to the source, but the hit is the object beneath.
    source->endDrag.Add(this, [&](PointerEventData& e) { dropHit = e.pointerCurrentHit.get(); });

    Down(At(-300, 0));
    Move(At(-295, 0)); // within the threshold: no drag yet
    EXPECT_TRUE(dragged.empty());
    Move(At(0, 0));
    Move(At(300, 0));
    Up(At(300, 0));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"source enter", "source down", "source exit", "source begin",
                                                 "target enter", "source up", "target drop", "source end",
                                                 "target exit"})); // a lifted finger is over nothing
    // The two long moves give one drag event each. The short move of 5 pixels and the release add
    // none.
    ASSERT_EQ(dragged.size(), 2u);
    EXPECT_EQ(dragged.back(), At(300, 0));
    EXPECT_EQ(dropHit, &target->gameObject());
}

TEST_F(PointerEventsTest, FingersAreIndependentPointers) {
    int left = 0, right = 0;
    MakeButton("Left", {-300, 0}, &left);
    MakeButton("Right", {300, 0}, &right);
    Down(At(-300, 0), 0);
    Down(At(300, 0), 1);
    // The second finger completes its click while the first is still down, so a press shared
    // between ids would break one of the two counts.
    Up(At(300, 0), 1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    Up(At(-300, 0), 0);
    EXPECT_EQ(left, 1);
}

TEST_F(PointerEventsTest, InputQueueKeepsATapWithinOneFrame) {
    int clicks = 0;
    MakeButton("A", {0, 0}, &clicks);
    eng::Input::BeginFrame();
    // Both changes are queued before the event system runs, so it must replay them in order;
    // looking only at the final state, it would see a pointer that is up and miss the tap.
    eng::Input::FeedPointer(eng::PointerChange::Kind::Down, eng::Input::kMousePointerId, At(0, 0));
    eng::Input::FeedPointer(eng::PointerChange::Kind::Up, eng::Input::kMousePointerId, At(0, 0));
    EXPECT_TRUE(eng::Input::PointerDown());
    EXPECT_TRUE(eng::Input::PointerUp());
    eng::EventSystem::Get().ProcessInput();
    EXPECT_EQ(clicks, 1);
    eng::Input::BeginFrame();
    EXPECT_FALSE(eng::Input::PointerDown());
}

TEST_F(PointerEventsTest, ToggleFlipsAndRadioGroupsKeepOneOn) {
    auto* group = eng::World::Get().CreateObject("Group");
    std::vector<eng::Toggle*> toggles;
    for (int i = 0; i < 2; ++i) {
        auto* img = eng::UiFactory::CreateImage(root, "T" + std::to_string(i), {i * 200.0f, 0}, {50, 50});
        auto* t = img->gameObject().AddComponent<eng::Toggle>();
        t->group = group;
        // The starting state is written before any listener is attached, so it cannot show up in
        // the recorded changes.
        t->isOn = i == 0;
        toggles.push_back(t);
    }
    std::vector<bool> changes;
    toggles[0]->onValueChanged.Add(this, [&](bool v) { changes.push_back(v); });
    Down(At(200, 0));
    Up(At(200, 0));
    EXPECT_TRUE(toggles[1]->isOn);
    EXPECT_FALSE(toggles[0]->isOn);
    // Only the first toggle is watched. It was not tapped, so its single false comes from the
    // group switching it off.
    EXPECT_EQ(changes, std::vector<bool>{false});
    Down(At(200, 0)); // the one that is on stays on
    Up(At(200, 0));
    EXPECT_TRUE(toggles[1]->isOn);
}

TEST_F(PointerEventsTest, SliderTakesItsValueFromThePointer) {
    auto* o = eng::UiFactory::CreateRect(root, "Slider", {0, 0}, {400, 40});
    auto* s = o->AddComponent<eng::Slider>();
    auto* fillArea = eng::UiFactory::CreateImage(o, "Area", {0, 0}, {400, 40});
    // The fill has no size of its own, so its anchors alone decide how much of the area it covers.
    auto* fill = eng::UiFactory::CreateRect(&fillArea->gameObject(), "Fill", {0, 0}, {0, 0});
    s->fillRect = fill->GetComponent<eng::RectTransform>();
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    // The slider runs from x -200 to 200, so x 100 gives (100 + 200) / 400 = 0.75, or 7.5 on the
    // range 0 to 10.
    Down(At(100, 0));             // three quarters along
    EXPECT_FLOAT_EQ(s->value, 8); // 7.5 rounded
    Move(At(-200, 0));
    Move(At(-300, 0)); // past the left end
    Up(At(-300, 0));
    EXPECT_FLOAT_EQ(s->value, 0);
    s->SetValue(5);
    // Setting the value from code moves the fill too: 5 out of 10 puts its right anchor at half
    // the area.
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.5f);
}
