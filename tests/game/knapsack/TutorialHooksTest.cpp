/*
 * Plays knapsack actions and key presses with the tutorial on and checks which steps they
 * complete. The step number is the index into the course's tip boxes, and a step counts as done
 * when its box is gone or on its way out. The fixture builds the knapsack, raises isCourse on the
 * manager and then adds the course with sixteen boxes. Actions report through that flag, so
 * clearing it silences them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <SDL_keycode.h>

#include "engine/input/Input.h"
#include "game/knapsack/Course2D.h"
#include "game/knapsack/ShortCutController.h"
#include "tests/game/knapsack/KnapsackFixture.h"

namespace {

// The knapsack reports the tutorial's steps 5 to 14 while the tutorial runs.
class TutorialHooksTest : public KnapsackFixture {
protected:
    void SetUp() override {
        KnapsackFixture::SetUp();
        Build();
        manager->isCourse = true;
        course = world().CreateObject("Course")->AddComponent<Course2D>();
        // Tip boxes lie elsewhere, so the tutorial object itself has no children.
        for (int i = 0; i < 16; ++i)
            course->_tipBoxs.emplace_back(world().CreateObject("Tip" + std::to_string(i)));
        Frames(1);
    }
    // Destruction is deferred, so a box already marked for it counts as done. That lets a test
    // check straight after an action without running a frame. The step must be within 0 to 15.
    bool Done(int step) { return !course->_tipBoxs[step] || course->_tipBoxs[step]->IsDestroying(); }

    Course2D* course = nullptr;
};

TEST_F(TutorialHooksTest, EachKnapsackActionCompletesItsStep) {
    struct Case {
        int step;
        std::function<void()> action;
    } cases[] = {
        {6, [this] { knapsack->OnTurnSkillWindow(); }},
        {8, [this] { knapsack->OnTurnAttrWindow(); }},
        {9, [this] { attr->AddHPClick(); }},
        {10, [this] { attr->OkClick(); }},
        {11, [this] { knapsack->OnTurnPackWindow(); }},
        {5, [this] { dialogue->Hide(); }},
    };
    // The steps are taken out of order, with 5 last, and each is checked to be open just before
    // its action. An action that completed a later case's step as well would fail there.
    for (const Case& c : cases) {
        EXPECT_FALSE(Done(c.step)) << c.step;
        c.action();
        EXPECT_TRUE(Done(c.step)) << c.step;
    }
}

TEST_F(TutorialHooksTest, DraggingAndDrinkingCompleteTheLastSteps) {
    knapsack->OnTurnPackWindow();
    knapsack->OnOpenClick();
    // Lets the panel finish sliding in before the grid centres are read for the drag.
    Frames(40);
    pack->AddItem(3001, 2, 0);
    // A single drag into grid 8 completes two steps, 12 and 13.
    Drag(Centre(Grid(0)), Centre(Grid(8)));
    EXPECT_TRUE(Done(12));
    EXPECT_TRUE(Done(13));
    Frames(40);
    Tap(Centre(ItemIn(8)));
    EXPECT_TRUE(Done(14));
    EXPECT_EQ(Grid(8)->itemCount, 1);
}

TEST_F(TutorialHooksTest, ADrinkWaitsWhileMoreThanThreeBoxesRemainUnderTheTutorial) {
    // Four children are one more than the limit of three, so the tap must neither drink nor
    // complete the step.
    for (int i = 0; i < 4; ++i)
        world().CreateObject("Box" + std::to_string(i), &course->gameObject());
    pack->AddItem(3001, 2, 9);
    Frames(1);
    Tap(Centre(ItemIn(9)));
    EXPECT_FALSE(Done(14));
    EXPECT_EQ(Grid(9)->itemCount, 2) << "nothing drunk";
}

// Keys as a player presses them: down for a frame, then up the next.
void Press(SDL_Keycode key, const std::function<void()>& frame) {
    eng::Input::BeginFrame();
    eng::Input::SetKey(key, true);
    frame();
    eng::Input::BeginFrame();
    eng::Input::SetKey(key, false);
    frame();
}

TEST_F(TutorialHooksTest, TheKeysDoTheWalkAttackSkillAndDodgeSteps) {
    eng::Input::Reset();
    auto frame = [this] { Frames(1); };
    eng::Input::BeginFrame();
    eng::Input::SetKey(SDLK_RIGHT, true);
    // Holding the key is not enough: the walking step completes on release.
    Frames(5);
    EXPECT_FALSE(Done(0)) << "still walking";
    eng::Input::BeginFrame();
    eng::Input::SetKey(SDLK_RIGHT, false);
    Frames(1);
    EXPECT_TRUE(Done(0)) << "let go after walking";
    struct Case {
        SDL_Keycode key;
        int step;
    } cases[] = {{SDLK_j, 1}, {SDLK_u, 2}, {SDLK_h, 3}};
    for (const auto& c : cases) {
        EXPECT_FALSE(Done(c.step)) << c.step;
        Press(c.key, frame);
        EXPECT_TRUE(Done(c.step)) << c.step;
    }
    eng::Input::Reset();
}

TEST_F(TutorialHooksTest, AQuickSlotsKeyDrinksFromItButNotBehindTheKnapsack) {
    eng::Input::Reset();
    auto frame = [this] { Frames(1); };
    pack->AddItem(3001, 3, 9); // the second quick slot
    Frames(1);
    knapsack->OnOpenClick();
    Frames(40);
    // Key 2 belongs to grid 9. Its count stays 3 while the knapsack is open, falls to 2 after
    // closing, and keys 1 and 3 leave it at 2.
    Press(SDLK_2, frame);
    EXPECT_EQ(Grid(9)->itemCount, 3) << "drunk behind the open knapsack";
    knapsack->OnCloseClick();
    manager->isCourse = true; // closing ended the lesson; the drink step is still the tutorial's
    Frames(40);
    Press(SDLK_2, frame);
    EXPECT_EQ(Grid(9)->itemCount, 2);
    EXPECT_TRUE(Done(14));
    Press(SDLK_1, frame); // an empty slot
    Press(SDLK_3, frame);
    EXPECT_EQ(Grid(9)->itemCount, 2);
    eng::Input::Reset();
}

TEST_F(TutorialHooksTest, NothingIsReportedOnceTheTutorialIsOver) {
    manager->isCourse = false;
    // With the flag up, these same two calls complete steps 6 and 9.
    knapsack->OnTurnSkillWindow();
    attr->AddHPClick();
    EXPECT_FALSE(Done(6));
    EXPECT_FALSE(Done(9));
}

} // namespace
