/*
 * Drives the knapsack's windows, buttons, drags and taps and checks which tutorial tips they
 * finish. The fixture builds the knapsack, turns the tutorial flag on and gives the course sixteen
 * tip boxes; Done then reads a step's state from its box.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/level/Course2D.h"
#include "tests/unit/knapsack/KnapsackFixture.h"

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
    // Accepts a box already marked for destruction as well as a cleared one, so a step can be
    // checked in the same frame as its action.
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
    // The cases share one course, so the check before each action also proves that no earlier
    // action finished this step too early.
    for (const Case& c : cases) {
        EXPECT_FALSE(Done(c.step)) << c.step;
        c.action();
        EXPECT_TRUE(Done(c.step)) << c.step;
    }
}

TEST_F(TutorialHooksTest, DraggingAndDrinkingCompleteTheLastSteps) {
    knapsack->OnTurnPackWindow();
    knapsack->OnOpenClick();
    Frames(40);
    pack->AddItem(3001, 2, 0);
    // This one drag from grid 0 to grid 8 has to complete both step 12 and step 13.
    Drag(Centre(Grid(0)), Centre(Grid(8)));
    EXPECT_TRUE(Done(12));
    EXPECT_TRUE(Done(13));
    Frames(40);
    Tap(Centre(ItemIn(8)));
    EXPECT_TRUE(Done(14));
    EXPECT_EQ(Grid(8)->itemCount, 1);
}

TEST_F(TutorialHooksTest, ADrinkWaitsWhileMoreThanThreeBoxesRemainUnderTheTutorial) {
    // Four is the smallest count above three, so the tap must leave both the step and the two
    // items untouched.
    for (int i = 0; i < 4; ++i)
        world().CreateObject("Box" + std::to_string(i), &course->gameObject());
    pack->AddItem(3001, 2, 9);
    Frames(1);
    Tap(Centre(ItemIn(9)));
    EXPECT_FALSE(Done(14));
    EXPECT_EQ(Grid(9)->itemCount, 2) << "nothing drunk";
}

TEST_F(TutorialHooksTest, NothingIsReportedOnceTheTutorialIsOver) {
    manager->isCourse = false;
    knapsack->OnTurnSkillWindow();
    attr->AddHPClick();
    EXPECT_FALSE(Done(6));
    EXPECT_FALSE(Done(9));
}

} // namespace
