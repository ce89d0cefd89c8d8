/*
 * Drives the level select scene the way a player would, from saved documents to the choice of a
 * level and the change of scene. Tests store lock and grade documents, open the scene, press
 * buttons and let frames pass, then check the buttons, the log, the host calls and GameSetting. A
 * choice has to survive several steps: a panel is zoomed in, one of its levels is tapped, and the
 * start button passes the level on through GameSetting::curLevelId. Zooms, shakes and pulses take
 * time, so many checks depend on how many frames were run before them.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <set>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/common/GameSetting.h"
#include "support/CaseName.h"
#include "tests/game/menus/LevelSelectFixture.h"

namespace {

class LevelSelectTest : public LevelSelectFixture {};

// One pattern of open levels together with the button indexes that should pulse for it.
struct LockCase {
    const char* name;
    std::vector<bool> playable; // empty: a fresh install with the built-in documents
    std::set<size_t> pulsing;
};

class LevelLocksTest : public LevelSelectFixture, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LevelLocksTest, LocksFacesAndThePulseOnTheNextLevel) {
    const LockCase& c = GetParam();
    // With no pattern the save folder stays empty, and the checks below show that opening the
    // scene creates both documents. MapInfo is not written in either case.
    if (!c.playable.empty()) WriteSave("levelLock", Locks(c.playable));
    UISelectManager* m = Open();
    ASSERT_TRUE(m);
    EXPECT_TRUE(HasSave("levelLock"));
    EXPECT_TRUE(HasSave("MapInfo"));
    // The built-in lock document opens level 0 and nothing else.
    const std::vector<bool> playable = c.playable.empty() ? FirstPlayable(1) : c.playable;
    ASSERT_EQ(m->myLevelEvents.size(), static_cast<size_t>(kLevels));
    EXPECT_EQ(std::set<size_t>(m->PulsingButtons().begin(), m->PulsingButtons().end()), c.pulsing);

    Seconds(0.25f); // half-way up the pulse
    for (int k = 0; k < kLevels; ++k) {
        LevelEvent* e = Button(k);
        SCOPED_TRACE("level " + std::to_string(k));
        EXPECT_EQ(e->level.UnLock, playable[k]);
        EXPECT_EQ(e->myLock->activeSelf(), !playable[k]);
        EXPECT_EQ(e->myScore->gameObject().activeSelf(), playable[k]);
        EXPECT_EQ(e->GetComponent<eng::Image>()->sprite,
                  playable[k] ? m->btn_unLockSprite : m->btn_lockSprite);
        // The pulse child and the growing scale belong together: a button shows both or neither.
        const bool pulses = c.pulsing.count(k) > 0;
        EXPECT_EQ(e->transform().Find("pulse")->gameObject().activeSelf(), pulses);
        if (pulses)
            EXPECT_GT(e->transform().localScale.x, 1.05f);
        else
            EXPECT_FLOAT_EQ(e->transform().localScale.x, 1.0f);
    }
    EXPECT_GT(m->btn_challenge->transform().localScale.x, 1.02f) << "the start button always pulses";
}

// An open level pulses when the level after it is locked. In the gap case 0, 1 and 3 are open, so
// 1 pulses because of 2, and 3 because of 4. With all 13 open, no level has a locked one after it
// and the set is empty.
INSTANTIATE_TEST_SUITE_P(
    Patterns, LevelLocksTest,
    ::testing::Values(
        LockCase{"FreshInstall", {}, {0}},
        LockCase{"FirstFourPlayable", LevelSelectFixture::FirstPlayable(4), {3}},
        LockCase{"AllPlayable", LevelSelectFixture::FirstPlayable(13), {}},
        LockCase{"AGapPulsesBothEdges",
                 {true, true, false, true, false, false, false, false, false, false, false, false, false},
                 {1, 3}},
        LockCase{"LockedFirstLevel",
                 {false, true, false, false, false, false, false, false, false, false, false, false, false},
                 {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The grade is kept as text, exactly as it goes into the score attribute, next to the picture it
// should lead to.
struct GradeCase {
    const char* stored;
    int picture; // 0..4 S..D, -1 none
};

class LevelGradesTest : public LevelSelectFixture, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(LevelGradesTest, APlayableLevelShowsItsStoredGrade) {
    // Three open levels let level 1 carry the grade under test while level 2, open but ungraded,
    // serves as the control.
    WriteSave("levelLock", Locks(FirstPlayable(3)));
    auto scores = Ungraded();
    scores[1] = GetParam().stored;
    WriteSave("MapInfo", Scores(scores));
    UISelectManager* m = Open();
    // The order has to follow the stored numbers, since picture is used as an index here: 0 is S
    // and 4 is D.
    const std::shared_ptr<eng::Sprite> pictures[] = {m->sprite_s, m->sprite_a, m->sprite_b, m->sprite_c,
                                                     m->sprite_d};
    eng::Image* score = Button(1)->myScore.get();
    if (GetParam().picture >= 0) {
        EXPECT_EQ(score->sprite, pictures[GetParam().picture]);
        EXPECT_TRUE(score->enabled());
    } else {
        EXPECT_EQ(score->sprite, nullptr) << "no grade, no picture";
        EXPECT_FALSE(score->enabled()) << "and no blank square either";
    }
    EXPECT_EQ(Button(2)->myScore->sprite, nullptr) << "5 is the built-in 'not graded yet'";
}

// Only 0 to 4 have a picture. 5 and -1 lie outside that range and x is not a number, and all three
// end without one. CaseName is needed because gtest accepts only letters, digits and underscores
// in test names, which rules out a minus sign.
INSTANTIATE_TEST_SUITE_P(Stored, LevelGradesTest,
                         ::testing::Values(GradeCase{"0", 0}, GradeCase{"1", 1}, GradeCase{"2", 2},
                                           GradeCase{"3", 3}, GradeCase{"4", 4}, GradeCase{"5", -1},
                                           GradeCase{"-1", -1}, GradeCase{"x", -1}),
                         [](const auto& info) { return "Stored" + CaseName(info.param.stored); });

TEST_F(LevelSelectTest, GetSpriteKnowsOnlyTheFiveGrades) {
    UISelectManager* m = Open();
    EXPECT_EQ(m->GetSprite(ScoreGrade::S), m->sprite_s);
    EXPECT_EQ(m->GetSprite(ScoreGrade::D), m->sprite_d);
    EXPECT_NE(m->sprite_s, m->sprite_d);
    // The casts make values that no enumerator has; they must give null, not a neighbouring
    // sprite.
    EXPECT_EQ(m->GetSprite(static_cast<ScoreGrade>(5)), nullptr);
    EXPECT_EQ(m->GetSprite(static_cast<ScoreGrade>(-1)), nullptr);
}

TEST_F(LevelSelectTest, FewerLockElementsThanButtonsHideTheRestAndSayWhy) {
    // Five elements, three of them open: buttons 0 to 4 are shown, 5 to 12 are hidden, and 2
    // pulses because 3 is locked.
    WriteSave("levelLock", Locks({true, true, true, false, false}));
    UISelectManager* m = Open(); // the built-in "MapInfo" has more elements than that
    ASSERT_TRUE(m);
    for (int k = 0; k < kLevels; ++k)
        EXPECT_EQ(Button(k)->gameObject().activeSelf(), k < 5) << "level " << k;
    EXPECT_EQ(m->PulsingButtons(), std::vector<size_t>{2});
    EXPECT_TRUE(Button(3)->myLock->activeSelf());
    EXPECT_TRUE(Logged("\"levelLock\" has 5 elements for 13 level buttons"));
    // The grade document is compared with the lock document as well, so this one short save causes
    // two log entries.
    EXPECT_TRUE(Logged("\"MapInfo\" has 13 elements but \"levelLock\" only 5"));
}

TEST_F(LevelSelectTest, FewerGradeElementsLeaveTheOtherLevelsUngraded) {
    WriteSave("levelLock", Locks(FirstPlayable(13)));
    WriteSave("MapInfo", Scores({"0", "1"}));
    Open();
    EXPECT_NE(Button(1)->myScore->sprite, nullptr);
    // Levels 2 to 12 have no element in MapInfo and are shown like ungraded ones, although they
    // are open.
    for (int k = 2; k < kLevels; ++k)
        EXPECT_EQ(Button(k)->myScore->sprite, nullptr) << "level " << k;
    EXPECT_TRUE(Logged("\"MapInfo\" has 2 elements for 13 levels"));
}

TEST_F(LevelSelectTest, ZoomingInEnablesTheLevelsAndChoosingOneMakesItRed) {
    WriteSave("levelLock", Locks(FirstPlayable(3)));
    UISelectManager* m = Open();
    UISelectMap* map = Map(1);
    ASSERT_TRUE(map);
    // The three levels of this panel are the buttons 1 to 3 that are tapped below; level 3 is the
    // locked one.
    ASSERT_EQ(map->myLevelEvents.size(), 3u);
    for (auto& e : map->myLevelEvents)
        EXPECT_FALSE(e->myButton->IsInteractable()) << "no taps while zoomed out";
    EXPECT_FALSE(map->my_btn_back->gameObject().activeSelf());

    map->myButton->Press();
    eng::Transform& panel = map->myRectTransform->transform();
    EXPECT_EQ(panel.GetSiblingIndex(), panel.parent()->childCount() - 1) << "drawn over the other panels";
    // Six frames are a tenth of a second, which falls in the middle of the zoom.
    Frames(6);
    EXPECT_FALSE(map->my_btn_back->gameObject().activeSelf()) << "the back button waits for the zoom";
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(panel.localScale.x, 2.0f);
    EXPECT_FLOAT_EQ(panel.localPosition.x, 0.0f);
    EXPECT_TRUE(map->my_btn_back->gameObject().activeSelf());
    // The panel's own button and its level buttons trade places: whichever side is not in use is
    // switched off.
    EXPECT_FALSE(map->myButton->IsInteractable());
    for (auto& e : map->myLevelEvents)
        EXPECT_TRUE(e->myButton->IsInteractable());

    Button(1)->myButton->Press();
    EXPECT_TRUE(Red(Button(1)));
    EXPECT_TRUE(m->isSelect);
    EXPECT_EQ(GameSetting::curLevelId, 1);
    Button(2)->myButton->Press();
    EXPECT_FALSE(Red(Button(1))) << "only one level is red";
    EXPECT_TRUE(Red(Button(2)));
    EXPECT_EQ(GameSetting::curLevelId, 2);

    // A locked level accepts the tap like the others on an opened panel, as the loop above shows.
    // It is the handling of the tap that refuses it, leaving both the marked button and curLevelId
    // as they were.
    Button(3)->myButton->Press(); // locked
    EXPECT_FALSE(Red(Button(3)));
    EXPECT_TRUE(Red(Button(2))) << "the previous choice stays";
    EXPECT_EQ(GameSetting::curLevelId, 2);

    m->OnChallengeClick();
    // The play scene is not opened directly. Its id is left in NextSceneId, and the loading scene
    // becomes active on the next frame.
    EXPECT_EQ(GameSetting::NextSceneId, GameSetting::level_play);
    Frames(1);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().id, GameSetting::level_loading);
}

TEST_F(LevelSelectTest, ZoomingOutDropsTheChoiceSoStartPlaysTheNewestLevel) {
    WriteSave("levelLock", Locks(FirstPlayable(3)));
    UISelectManager* m = Open();
    UISelectMap* map = Map(1);
    // Read before the zoom, because zooming in moves the panel and this is the place it must
    // return to.
    const eng::Vector3 home = map->myRectTransform->transform().localPosition;
    ZoomIn(1);
    Button(1)->myButton->Press();
    ASSERT_TRUE(m->isSelect);

    map->my_btn_back->Press();
    // The choice is dropped on the press itself, before the panel has started to shrink.
    EXPECT_FALSE(m->isSelect);
    EXPECT_FALSE(Red(Button(1)));
    EXPECT_FALSE(map->my_btn_back->gameObject().activeSelf()) << "hidden at once";
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(map->myRectTransform->transform().localScale.x, 1.0f);
    EXPECT_EQ(map->myRectTransform->transform().localPosition, home);
    EXPECT_TRUE(map->myButton->IsInteractable());
    for (auto& e : map->myLevelEvents)
        EXPECT_FALSE(e->myButton->IsInteractable());

    // Nothing chosen: START plays the newest playable level.
    m->OnChallengeClick();
    // Levels 0 to 2 are open, so the newest is 2. The earlier tap had chosen level 1, so a choice
    // that was kept would show up here.
    EXPECT_EQ(GameSetting::curLevelId, 2);
    Frames(1);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().id, GameSetting::level_loading);
}

TEST_F(LevelSelectTest, StartWithNothingChosenPlaysTheNewestPlayableLevel) {
    struct Case {
        int playable; // the first levels open
        int plays;
    } cases[] = {{1, 0}, {3, 2}, {13, 12}};
    // Each round expects a different level, 0, then 2, then 12, so a curLevelId left over from the
    // round before cannot pass.
    for (const auto& c : cases) {
        WriteSave("levelLock", Locks(FirstPlayable(c.playable)));
        UISelectManager* m = Open();
        m->btn_challenge->GetComponent<eng::Button>()->Press();
        EXPECT_EQ(GameSetting::curLevelId, c.plays) << c.playable << " open";
        Frames(1);
        EXPECT_EQ(eng::SceneManager::GetActiveScene().id, GameSetting::level_loading);
    }
}

TEST_F(LevelSelectTest, ALockedLevelShakesAndSaysWhichLevelOpensIt) {
    WriteSave("levelLock", Locks(FirstPlayable(3)));
    Open();
    ZoomIn(1);
    // Taken before the tap, since the shake moves the button. Three frames later it must be
    // elsewhere, and after another half second back at exactly this position.
    const eng::Vector3 home = Button(3)->transform().localPosition;
    Button(3)->myButton->Press();
    Frames(3);
    EXPECT_NE(Button(3)->transform().localPosition, home) << "no shake";
    Seconds(0.5f);
    EXPECT_EQ(Button(3)->transform().localPosition, home) << "the shake ends where it began";
    eng::Transform* hint = UISelectManager::share->transform().Find("Hint/label");
    ASSERT_NE(hint, nullptr);
    // The hint uses the same numbers as the button indexes, counted from 0: button 3 is level 3,
    // and the level to win is the one before it.
    EXPECT_EQ(hint->gameObject().GetComponent<eng::Text>()->text, "Level 3 opens when you win level 2");
}

TEST_F(LevelSelectTest, ATapOnAClosedCardsMedallionOpensTheCard) {
    WriteSave("levelLock", Locks(FirstPlayable(3)));
    Open();
    UISelectMap* map = Map(1);
    // With raycastTarget off, a tap on the medallion goes through to the panel's button behind it,
    // so the whole card can be tapped.
    for (auto& e : map->myLevelEvents)
        EXPECT_FALSE(e->GetComponent<eng::Image>()->raycastTarget)
            << "a closed card's medallion takes the tap";
    map->myButton->Press();
    Seconds(0.35f);
    for (auto& e : map->myLevelEvents)
        EXPECT_TRUE(e->GetComponent<eng::Image>()->raycastTarget);
    // The chosen level wears its ring.
    Button(1)->myButton->Press();
    ASSERT_TRUE(Button(1)->mySelected);
    EXPECT_TRUE(Button(1)->mySelected->activeSelf());
    Button(2)->myButton->Press();
    EXPECT_FALSE(Button(1)->mySelected->activeSelf());
    EXPECT_TRUE(Button(2)->mySelected->activeSelf());
}

TEST_F(LevelSelectTest, TheHostHearsOfTheScreenAfterAFifthOfASecond) {
    Open();
    EXPECT_FALSE(GameSetting::isTest);
    // Open has already run one frame, so this makes ten, about 0.17 seconds at 60 frames a second.
    // Four more make fourteen, about 0.23 seconds, and the call falls in between.
    Frames(9);
    EXPECT_TRUE(HostCalls().empty());
    Frames(4);
    EXPECT_EQ(HostCalls(), std::vector<std::string>{"startbutton"});
    UISelectManager::share->OnMoreClick();
    EXPECT_EQ(HostCalls().back(), "moreGame2");
}

TEST_F(LevelSelectTest, TheBackKeyAndTheMenuButtonOpenTheStartMenu) {
    Open();
    eng::Input::SetKey(SDLK_ESCAPE, true);
    Frames(1);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().id, GameSetting::level_mainMenu);
    // Without this the key would still count as held when the scene opens again, and the key
    // rather than the menu button could cause the second change.
    eng::Input::Reset();

    Open();
    UISelectManager::share->OnMenuClick();
    Frames(1);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().id, GameSetting::level_mainMenu);
}

TEST_F(LevelSelectTest, ABadLevelIdFailsOnlyTheTapOnIt) {
    // The second id is a word. The scene still opens with it, and the id matters only when that
    // level is chosen.
    WriteSave(
        "levelLock",
        "<Infos><Info id=\"0\" name=\"T\" lock=\"1\"/><Info id=\"one\" name=\"A\" lock=\"1\"/></Infos>");
    UISelectManager* m = Open();
    ZoomIn(0);
    Button(0)->myButton->Press();
    ASSERT_TRUE(Red(Button(0)));
    // Calls the handler directly, because level 1 belongs to panel 1, which is still zoomed out
    // and has its level buttons switched off.
    Button(1)->OnClick();
    EXPECT_TRUE(Red(Button(0))) << "the earlier choice stands";
    EXPECT_FALSE(Red(Button(1)));
    EXPECT_EQ(GameSetting::curLevelId, 0);
    EXPECT_TRUE(m->isSelect);
    EXPECT_TRUE(Logged("level id \"one\" is not a number"));
}

} // namespace
