/*
 * Takes the results panel from the end of a level to what is shown, stored and logged. The fixture
 * builds the game manager, timer, combo counter and a panel with three rows; Finish sets the
 * figures and the outcome, then calls OnRelut directly. The tests read the rows, the grade image,
 * the MapInfo table and the event log afterwards. The coin tests are separate: they call AddCoin
 * and step frames to watch the text count up.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/ACTHeroData.h"
#include "game/actors/CharacterManager.h"
#include "game/actors/Combo.h"
#include "game/data/XmlManager.h"
#include "game/flow/GameManager2D.h"
#include "game/flow/TimeManager.h"
#include "game/menus/UIGameReslut.h"
#include "game/menus/UIResultItem.h"
#include "support/CaseName.h"
#include "tests/game/level/LevelFixture.h"

namespace {

class UIGameReslutTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Must be set before the panel component is added below: the panel holds this level's
        // standards as soon as it exists, without a frame being run.
        GameSetting::curLevelId = 1;
        manager = world().CreateObject("GameManager")->AddComponent<GameManager2D>();
        manager->SetEnabled(false); // only its state and coins are wanted
        timer = world().CreateObject("Timer")->AddComponent<TimeManager>();
        combo = world().CreateObject("Combo")->AddComponent<Combo>();
        eng::SceneObject* panel = world().CreateObject("ResultsPanel");
        coinText = AddChild(panel, "coin")->AddComponent<eng::Text>();
        coinText->SetText("7");
        comboRow = MakeRow(panel, "Combo");
        timeRow = MakeRow(panel, "Time");
        hpRow = MakeRow(panel, "HP");
        score = AddChild(panel, "score")->AddComponent<eng::Image>();
        scoreBg = AddChild(panel, "bg")->AddComponent<eng::Image>();
        // The references are assigned after AddComponent, so what the panel does on creation has
        // to work without them.
        results = panel->AddComponent<UIGameReslut>();
        results->text_coin = coinText;
        results->comboItem = comboRow;
        results->timeItem = timeRow;
        results->hpItem = hpRow;
        results->img_score = score;
        results->img_score_bg = scoreBg;
        // One sprite per grade, indexed by the grade's number. They are separate objects, so
        // comparing pointers tells which one was picked.
        for (int i = 0; i < 5; ++i)
            results->scoreSprites.push_back(std::make_shared<eng::Sprite>());
    }
    eng::SceneObject* AddChild(eng::SceneObject* parent, const std::string& name) {
        eng::SceneObject* o = world().CreateObject(name);
        o->transform().SetParent(&parent->transform());
        return o;
    }
    // Nobody assigns flame or myValue, so UIResultItem has to find these children itself, and they
    // are made before it is added. The flame starts switched off, so one that is active later was
    // lit by the panel.
    UIResultItem* MakeRow(eng::SceneObject* panel, const std::string& name) {
        eng::SceneObject* row = AddChild(panel, name);
        AddChild(row, "flame")->SetActive(false);
        AddChild(row, "value")->AddComponent<eng::Text>();
        return row->AddComponent<UIResultItem>();
    }
    // Reads the score back from the table and not from the panel, so it shows what was really
    // written. A lost row gives "missing", which cannot be confused with a grade number or an
    // empty attribute.
    std::string StoredScore() {
        for (const pugi::xml_node& e : XmlManager::GetXml("MapInfo", "/Infos/Info", false))
            if (e.attribute("levelId").as_int() == 1) return e.attribute("score").value();
        return "missing";
    }
    // The figures go in before OnRelut because that call grades them on the spot; no frame runs in
    // between. Health is not a parameter, so a test that cares about it sets up hero data first.
    void Finish(GameState state, int maxCombo, int timeLeft) {
        combo->SetMaxCombe(maxCombo);
        timer->SetTime(timeLeft);
        manager->gameState = state;
        results->OnRelut();
    }

    // Plain pointers to components that live in the test world; the fixture does not delete them.
    GameManager2D* manager = nullptr;
    TimeManager* timer = nullptr;
    Combo* combo = nullptr;
    UIGameReslut* results = nullptr;
    eng::Text* coinText = nullptr;
    UIResultItem *comboRow = nullptr, *timeRow = nullptr, *hpRow = nullptr;
    eng::Image *score = nullptr, *scoreBg = nullptr;
};

// These standards explain the grades below: 10 hits for the combo, and 25 percent of 120 s, so 30
// s left, for the time. A score of 5 means that no grade is stored yet.
TEST_F(UIGameReslutTest, ReadsTheLevelsStandardsWhenCreated) {
    EXPECT_EQ(results->scoreInfo.standardCombo, 10);
    EXPECT_EQ(results->scoreInfo.startTime, 120);
    EXPECT_EQ(results->scoreInfo.pctTime, 25);
    EXPECT_EQ(results->scoreInfo.pctHP, 30);
    EXPECT_EQ(static_cast<int>(results->orignalScore), 5);
}

// A combo of 9 misses the standard of 10, while 100 s left is well above 30, and health passes
// without being set here. One miss gives A, whose number 1 is both the sprite index and the stored
// text.
TEST_F(UIGameReslutTest, AWinLightsThePassedRowsAndStoresTheFirstGrade) {
    Finish(GameState::Wined, 9, 100);
    EXPECT_EQ(results->accountScoreInfo.scoreGrade, ScoreGrade::A);
    EXPECT_FALSE(comboRow->flame->activeSelf());
    EXPECT_TRUE(timeRow->flame->activeSelf());
    EXPECT_TRUE(hpRow->flame->activeSelf());
    EXPECT_EQ(comboRow->myValue->text, "9");
    EXPECT_EQ(timeRow->myValue->text, "01:40"); // as the clock showed it
    EXPECT_EQ(score->sprite, results->scoreSprites[1]);
    EXPECT_EQ(StoredScore(), "1");
    EXPECT_EQ(
        Count(Events(), "\"event\":\"grade\",\"level\":1,\"grade\":\"A\",\"combo\":9,\"time_left\":100"), 1);
}

// The earlier grade exists twice, as orignalScore in the panel and as the score in the table. Both
// are set to B first so that they agree before the level ends.
TEST_F(UIGameReslutTest, AnEqualStoredGradeIsNotRewritten) {
    results->orignalScore = ScoreGrade::B;
    XmlManager::SetXml("MapInfo", "/Infos/Info", std::string("levelId"), 1, "score", "2");
    Finish(GameState::Wined, 0, 0); // combo and time missed: B
    EXPECT_EQ(results->accountScoreInfo.scoreGrade, ScoreGrade::B);
    EXPECT_EQ(StoredScore(), "2");
    // Just the panel's copy changes here and the table still holds 2, so the 0 read back must come
    // from the second finish.
    results->orignalScore = ScoreGrade::A;
    Finish(GameState::Wined, 10, 100); // S beats a stored A
    EXPECT_EQ(StoredScore(), "0");
}

// The figures are good enough for an S, so whatever stays dark, hidden or unwritten does so
// because of the defeat and not because of a poor grade.
TEST_F(UIGameReslutTest, ALossLightsNothingWritesNothingAndHidesTheGrade) {
    Finish(GameState::Failed, 10, 100);
    EXPECT_EQ(results->accountScoreInfo.scoreGrade, ScoreGrade::S) << "computed all the same";
    for (UIResultItem* row : {comboRow, timeRow, hpRow})
        EXPECT_FALSE(row->flame->activeSelf());
    EXPECT_EQ(StoredScore(), "5");
    // Hiding the grade images belongs to ShowScore, a step of its own that OnRelut's caller has to
    // run as well.
    results->ShowScore();
    EXPECT_FALSE(score->enabled());
    EXPECT_FALSE(scoreBg->enabled());
    EXPECT_EQ(Count(Events(), "\"event\":\"grade\""), 0);
}

// A win goes on; a defeat offers Retry beside Level select.
TEST_F(UIGameReslutTest, TheWayOnFollowsTheOutcome) {
    // The fixture leaves txt_continue and btn_retry unset and other tests finish a level that way,
    // so OnRelut has to cope with a panel that lacks them.
    eng::SceneObject* panel = &results->gameObject();
    eng::SceneObject* next = AddChild(panel, "btn_continue");
    results->txt_continue = AddChild(next, "Text")->AddComponent<eng::Text>();
    eng::SceneObject* retry = AddChild(panel, "btn_retry");
    results->btn_retry = retry->AddComponent<eng::Button>();
    struct Case {
        GameState state;
        bool retryShown;
        const char* label;
        float x;
    };
    // The defeat comes first on purpose of order: the win that follows on the same panel must undo
    // it, hiding Retry again and moving the continue button from 150 back to 0.
    for (const Case& c :
         {Case{GameState::Failed, true, "LEVEL SELECT", 150}, Case{GameState::Wined, false, "CONTINUE", 0}}) {
        SCOPED_TRACE(c.label);
        Finish(c.state, 10, 100);
        EXPECT_EQ(retry->activeSelf(), c.retryShown);
        EXPECT_EQ(results->txt_continue->text, c.label);
        EXPECT_FLOAT_EQ(next->transform().localPosition.x, c.x);
    }
}

// The health row shows what was left, never the starting health.
TEST_F(UIGameReslutTest, TheHealthRowShowsWhatWasLeft) {
    auto* characters = world().CreateObject("Characters")->AddComponent<CharacterManager>();
    characters->InitShare();
    auto* hero = world().CreateObject("HeroData")->AddComponent<ACTHeroData>();
    hero->heroInfo->startHp = 500;
    characters->currentHeroData = hero;
    struct Case {
        const char* name;
        GameState state;
        float hp;
        const char* shown;
    };
    // The time-out row is the telling one: a defeat with 320 health left must show 320, so the row
    // cannot simply show zero for a loss.
    for (const Case& c :
         {Case{"death", GameState::Failed, 0, "0"}, Case{"time-out", GameState::Failed, 320, "320"},
          Case{"win", GameState::Wined, 410, "410"}}) {
        SCOPED_TRACE(c.name);
        hero->_hp = c.hp;
        Finish(c.state, 10, 100);
        EXPECT_EQ(hpRow->myValue->text, c.shown);
        EXPECT_EQ(results->scoreInfo.startHP, 500) << "still graded against the start";
    }
    // Losses log no grade event, so the win's 410 is found once even though the panel finished
    // three times.
    EXPECT_EQ(Count(Events(), "\"hp_left\":410"), 1);
}

struct CoinCase {
    int given;
    int credited;
};

// The panel fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class AddCoinTest : public UIGameReslutTest, public ::testing::WithParamInterface<CoinCase> {};

// The money and the text move apart: myMoney gets the whole sum at once, while the text climbs by
// one per frame. With 3 coins the money goes from 40 to 43 immediately, and the text reads 9 after
// two frames and 10 in the end. Amounts of zero or less are credited as 100.
TEST_P(AddCoinTest, CreditsAtOnceAndCountsUpOnePerFrame) {
    manager->myMoney = 40;
    const int n = GetParam().credited;
    results->AddCoin(GetParam().given);
    EXPECT_EQ(manager->myMoney, 40 + n);
    Frames(n - 1, 0.1f);
    EXPECT_EQ(coinText->text, std::to_string(7 + n - 1));
    // One frame would be enough to finish; the two extra ones show that the count stops at the
    // total.
    Frames(3, 0.1f);
    EXPECT_EQ(coinText->text, std::to_string(7 + n));
}

INSTANTIATE_TEST_SUITE_P(Table, AddCoinTest,
                         ::testing::Values(CoinCase{0, 100}, CoinCase{-5, 100}, CoinCase{3, 3}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the minus sign of -5 cannot go in as it is.
                             return "Given" + CaseName(std::to_string(info.param.given));
                         });

// One coin behaves differently from the larger sums, which move from the first frame. After 0.9 s
// the text is unchanged, by 1.2 s it has gone up, and two more seconds add nothing.
TEST_F(UIGameReslutTest, ASingleCoinWaitsASecondFirst) {
    results->AddCoin(1);
    Frames(9, 0.1f);
    EXPECT_EQ(coinText->text, "7");
    Frames(3, 0.1f);
    EXPECT_EQ(coinText->text, "8");
    Frames(20, 0.1f);
    EXPECT_EQ(coinText->text, "8");
}

} // namespace
