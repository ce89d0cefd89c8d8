/*
 * Walks the tutorial window through its steps against controls made by hand. Completing a step, by
 * a control's event or a direct call, removes that step's tip box and shows the next after a pause
 * that differs from step to step. Build has to come before MakeCourse, because the window is given
 * the controls made there, and MakeCourse runs the frame after which events may be raised. Shown
 * and Gone then read the window's own list of boxes, whose indexes are the step numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/knapsack/Course2D.h"
#include "game/knapsack/HeroControl2D.h"
#include "tests/game/level/ChallengeFixture.h"

namespace {

// The tutorial window with sixteen tip boxes, the battle buttons it listens to, the
// joystick, a knapsack button and two interface parts it hides.
class Course2DTest : public ChallengeFixture {
protected:
    void SetUp() override {
        ChallengeFixture::SetUp();
        Build();
    }
    // Kept apart from SetUp so that a test can clear the world and start again. It then needs
    // MakeCourse as well, since the pointers held here would otherwise name objects that are gone.
    void Build() {
        manager = MakeManager(true);
        eng::SceneObject* stick = world().CreateObject("Joystick");
        stick->AddComponent<eng::RectTransform>();
        manager->myJoystick = stick->AddComponent<eng::Joystick>();
        eng::SceneObject* hud = world().CreateObject("BattleButtons");
        auto* control = hud->AddComponent<HeroControl2D>();
        control->btn_attack = MakeButton("Attack");
        control->btn_skill1 = MakeButton("Skill1");
        control->btn_dodge = MakeButton("Dodge");
        shop = MakeButton("Shop");
        pause = world().CreateObject("Pause");
        revealed = world().CreateObject("Revealed");
    }
    eng::Button* MakeButton(const char* name) {
        return world().CreateObject(name)->AddComponent<eng::Button>();
    }
    // Step n needs box n + 1 to follow it, so the number of boxes decides which step is the last
    // with a successor.
    Course2D* MakeCourse(int boxes = 16) {
        eng::SceneObject* window = world().CreateObject("CourseWindow");
        course = window->AddComponent<Course2D>();
        for (int i = 0; i < boxes; ++i)
            course->_tipBoxs.emplace_back(world().CreateObject("Tip" + std::to_string(i), window));
        // Indexed by step: step 0 has nothing to reveal, and step 1 reveals this object.
        course->_courseObj = {nullptr, revealed};
        course->_otherObj = {pause};
        course->btn_shop = shop;
        // Runs after the lists are filled, so the window starts with its boxes and parts in place.
        Frames(1);
        return course;
    }
    HeroControl2D* control() { return HeroControl2D::share(); }
    // Tip boxes shown, by index; destroyed ones are left out.
    std::vector<int> Shown() {
        // A destroyed box tests false but keeps its place in the list, so the indexes of the
        // others do not shift.
        std::vector<int> on;
        for (size_t i = 0; i < course->_tipBoxs.size(); ++i)
            if (course->_tipBoxs[i] && course->_tipBoxs[i]->activeSelf()) on.push_back(static_cast<int>(i));
        return on;
    }
    bool Gone(int box) { return !course->_tipBoxs[static_cast<size_t>(box)]; }

    GameManager2D* manager = nullptr;
    Course2D* course = nullptr;
    eng::Button* shop = nullptr;
    eng::SceneObject* pause = nullptr;
    eng::SceneObject* revealed = nullptr;
};

TEST_F(Course2DTest, TheFirstBoxShowsAndTheOtherPartsHide) {
    MakeCourse();
    EXPECT_EQ(Shown(), std::vector<int>{0});
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(revealed->activeSelf());
}

// The pack counts the boxes left as the tutorial object's children: boxes kept under a
// holder of their own are moved under it, the empty holder goes, and each finished step
// takes one away.
TEST_F(Course2DTest, BoxesUnderAHolderBecomeTheTutorialObjectsChildren) {
    eng::SceneObject* window = world().CreateObject("CourseWindow");
    eng::SceneObject* holder = world().CreateObject("Tips", window);
    course = window->AddComponent<Course2D>();
    for (int i = 0; i < 16; ++i)
        course->_tipBoxs.emplace_back(world().CreateObject("Tip" + std::to_string(i), holder));
    Frames(1);
    // The holder was a child too, so 17 here would mean that it had stayed.
    EXPECT_EQ(window->transform().childCount(), 16) << "the emptied holder goes";
    for (const auto& box : course->_tipBoxs)
        EXPECT_EQ(box->parent(), window);
    course->Compele_Joystick();
    course->Compele_Atk();
    // Two finished steps take two boxes, 16 - 2 = 14, counted after a frame has removed them.
    Frames(1);
    EXPECT_EQ(window->transform().childCount(), 14);
}

TEST_F(Course2DTest, AttackBeforeTheJoystickCompletesStepOneAndBoxTwoFollowsHalfASecondLater) {
    MakeCourse();
    control()->btn_attack->onClick.Raise();
    // The frames add up to 0.1, 0.4 and 0.6 s. The checks stand on both sides of the half second
    // and not on it, where rounding could decide.
    Frames(1, 0.1f);
    EXPECT_TRUE(Gone(1));
    Frames(3, 0.1f);
    EXPECT_EQ(Shown(), std::vector<int>{0}) << "0.4 s after the step";
    Frames(2, 0.1f);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 2})) << "box 0 waits for the joystick";
    EXPECT_TRUE(revealed->activeSelf()) << "step 1 reveals its object";
}

TEST_F(Course2DTest, PressingAttackTwiceCompletesTheStepOnce) {
    MakeCourse();
    control()->btn_attack->onClick.Raise();
    // 0.6 s outlasts the pause, so box 2 is already up when the second press comes. That press
    // must neither move the tutorial on nor write a second step event.
    Frames(6, 0.1f);
    control()->btn_attack->onClick.Raise();
    Frames(6, 0.1f);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 2}));
    EXPECT_EQ(Count(Events(), "\"event\":\"course_step\",\"step\":1"), 1);
}

TEST_F(Course2DTest, EachControlCompletesItsOwnStep) {
    // The pause is the wait in seconds between finishing the step and the next box.
    struct Case {
        const char* control;
        int step;
        float pause;
    };
    const Case cases[] = {
        {"joystick", 0, 0}, {"attack", 1, 0.5f}, {"skill1", 2, 0.5f}, {"dodge", 3, 0.1f}, {"shop", 4, 0.1f}};
    for (const Case& c : cases) {
        // Steps leave boxes destroyed and others showing, so each control gets a new tutorial.
        world().Clear();
        Build();
        MakeCourse();
        const std::string what = c.control;
        if (what == "joystick") manager->myJoystick->onMoveEnd.Raise();
        if (what == "attack") control()->btn_attack->onClick.Raise();
        if (what == "skill1") control()->btn_skill1->onClick.Raise();
        if (what == "dodge") control()->btn_dodge->onClick.Raise();
        if (what == "shop") shop->onClick.Raise();
        Frames(1, 0.01f);
        EXPECT_TRUE(Gone(c.step)) << what;
        // Turns the pause into frames of 0.01 s with one to spare: 0.5 gives 51, 0.1 gives 11 and
        // 0 gives 1. The extra half keeps the cast from losing a frame when the product falls just
        // under a whole number.
        Frames(static_cast<int>(c.pause * 100 + 1.5f), 0.01f);
        EXPECT_TRUE(course->_tipBoxs[static_cast<size_t>(c.step + 1)]->activeSelf()) << what;
    }
}

TEST_F(Course2DTest, StepTwelveWithNoPauseShowsBoxThirteenTheNextFrame) {
    MakeCourse();
    course->Compele_Draing();
    // Even without a pause the next box is not shown within the call itself.
    EXPECT_FALSE(course->_tipBoxs[13]->activeSelf());
    Frames(1);
    EXPECT_TRUE(course->_tipBoxs[13]->activeSelf());
}

TEST_F(Course2DTest, AStepCompletedWhileTimeStandsStillStartsTimeAgain) {
    MakeCourse();
    // The step is finished with the scale at 0 and has to set it back to 1 at once, before a frame
    // runs.
    eng::Time::setTimeScale(0);
    course->Compele_Attr();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    // Box 9 is still hidden after 0.05 s and shows by 0.15 s, so the pause of this step is kept.
    Frames(1, 0.05f);
    EXPECT_FALSE(course->_tipBoxs[9]->activeSelf());
    Frames(2, 0.05f);
    EXPECT_TRUE(course->_tipBoxs[9]->activeSelf());
}

TEST_F(Course2DTest, WithoutTheTutorialTheStepsDoNothing) {
    MakeCourse();
    // Switched off after the window has started, which shows that the flag is looked at when a
    // step completes and not just at the start.
    manager->isCourse = false;
    control()->btn_attack->onClick.Raise();
    course->Compele_UseDrug();
    Frames(10, 0.1f);
    EXPECT_FALSE(Gone(1));
    EXPECT_FALSE(Gone(14));
}

TEST_F(Course2DTest, TheLastStepWithoutAFollowingBoxIsReportedAfterThePause) {
    // Fifteen boxes end at index 14. Finishing that step asks for box 15, which is logged as
    // absent, and box 14 is still taken away.
    MakeCourse(15);
    course->Compele_UseDrug();
    Frames(2);
    EXPECT_TRUE(Gone(14));
    EXPECT_TRUE(Logged("no tip box 15"));
}

TEST_F(Course2DTest, EndingTheTutorialShowsTheHiddenPartsAndStopsListening) {
    MakeCourse();
    world().Destroy(&course->gameObject());
    Frames(1);
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(Course2D::share());
    control()->btn_attack->onClick.Raise(); // nobody left to hear it
    // The window's own listener has to go with it, or a later press would call into a destroyed
    // object.
    EXPECT_EQ(control()->btn_attack->onClick.Count(), 1u) << "only the hero's own listener";
}

} // namespace
