/*
 * Drives the level manager with a timer, an enemy group and a revive window, and checks how a
 * level ends and which events it logs. Frames moves the world on in fixed steps; a test then reads
 * the manager's state, the shared GameSetting flags and the event text. An empty enemy group wins
 * after a two-second delay, a time-out wins or loses by whether an enemy is left, and a death
 * either offers a revive or ends the level. Other tests cover money, music, pause and the tips
 * toward enemies far from the camera.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/host/HostBridge.h"
#include "engine/host/RecordingHost.h"
#include "game/actors/CharacterManager.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"
#include "game/flow/GameManager2D.h"
#include "game/flow/TimeManager.h"
#include "game/host/ShowVedioWindow.h"
#include "game/level/EnemyManager.h"
#include "game/presentation/MainCamera.h"
#include "tests/game/level/LevelFixture.h"

namespace {

class GameManager2DTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Set before the components are created, so that they start on level 1 whenever they first
        // read it.
        GameSetting::curLevelId = 1;
        timer = world().CreateObject("Timer")->AddComponent<TimeManager>();
        manager = world().CreateObject("GameManager")->AddComponent<GameManager2D>();
        eng::SceneObject* group = world().CreateObject("EnemyManager");
        enemies = group->AddComponent<EnemyManager>();
        enemies->mEnemyParent = &group->transform();
        // The same transform as in EnemyManager, so an enemy placed below it is seen by both.
        manager->mEnemyParent = &group->transform();
        video = world().CreateObject("VedioWindow");
        // Hidden at first, because the revive tests take an active window as the sign of an offer.
        video->SetActive(false);
        manager->showVedioWindow = video;
    }
    void TearDown() override {
        // The host is shared static state; without the reset, the video host of one test would
        // decide the revive in the next.
        eng::HostBridge::Reset();
        LevelFixture::TearDown();
    }
    // A host that shows video ads, as on a phone.
    void InstallVideoHost() {
        auto host = std::make_shared<eng::RecordingHost>();
        host->features.insert(eng::HostFeature::VideoAds);
        eng::HostBridge::SetHost(host);
    }
    // The enemy is a bare object. Being a child of the group is what keeps the level from being
    // won, and destroying it is how a test kills it.
    eng::SceneObject* AddEnemy(float x) {
        eng::SceneObject* e = world().CreateObject("Enemy");
        e->transform().SetParent(&enemies->transform());
        e->transform().SetPosition({x, -1, 0});
        return e;
    }
    // Reads the lock from the saved progress. An id without an element gives "missing", which a
    // failed comparison shows more clearly than an empty string.
    static std::string LockOf(int id) {
        for (const pugi::xml_node& e : XmlManager::GetXml("levelLock", "/Infos/Info", false))
            if (e.attribute("id").as_int() == id) return e.attribute("lock").value();
        return "missing";
    }
    // Frames of 0.1 s up to about `seconds` of game time.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 10 + 0.5f), 0.1f); }

    TimeManager* timer = nullptr;
    GameManager2D* manager = nullptr;
    EnemyManager* enemies = nullptr;
    eng::SceneObject* video = nullptr;
};

TEST_F(GameManager2DTest, LevelStartReadsTheTimeLimitAndStartsTheFight) {
    Frames(1, 0.01f);
    EXPECT_TRUE(GameSetting::isGame);
    EXPECT_EQ(timer->GetTime(), 119) << "level 1 has 120 s and the first frame ticks";
    EXPECT_EQ(Count(Events(), "\"event\":\"level_start\",\"level\":1,\"time\":120"), 1);
}

TEST_F(GameManager2DTest, WinComesTwoSecondsAfterTheLastEnemyFalls) {
    // A living enemy holds off the win while the first two seconds pass; with an empty group it
    // would be scheduled at 1 s.
    eng::SceneObject* last = AddEnemy(100);
    RunFor(2);
    world().Destroy(last);
    // Within a second the check sees the empty group and schedules the win.
    int frames = 0;
    // Here isBug is the sign that the win has been scheduled. The limit of 20 frames, two seconds,
    // ends the loop if that never happens, and the ASSERT below then reports it.
    while (!manager->isBug && frames < 20) {
        Frames(1, 0.1f);
        ++frames;
    }
    ASSERT_TRUE(manager->isBug);
    // After 1.9 s the level must still run, and 0.2 s more passes the two-second mark. The margin
    // on both sides absorbs rounding in the summed frame times.
    RunFor(1.9f);
    EXPECT_EQ(manager->gameState, GameState::Gaming);
    EXPECT_TRUE(GameSetting::isGame);
    RunFor(0.2f);
    EXPECT_EQ(manager->gameState, GameState::Wined);
    EXPECT_FALSE(GameSetting::isGame);
    const std::string e = Events();
    EXPECT_EQ(Count(e, "\"event\":\"win\",\"level\":1,\"reason\":\"all_dead\""), 1);
    // Winning level 1 opens level 2 in the saved locks.
    EXPECT_EQ(LockOf(2), "1");
}

TEST_F(GameManager2DTest, TimeOutInsideTheTwoSecondsWinsAtOnceAndTheScheduledWinDoesNothing) {
    RunFor(1.05f); // the check at 1 s has scheduled the win for 3 s
    ASSERT_TRUE(manager->isBug);
    // One second is left, which the next 0.1 s is enough to use up. No enemy was added, so this
    // time-out counts as a win.
    timer->SetTime(1);
    RunFor(0.1f);
    EXPECT_EQ(manager->gameState, GameState::Wined);
    // Runs past the 3 s at which the scheduled win is due. If it still acted, the log would hold a
    // second win event.
    RunFor(2.5f);
    const std::string e = Events();
    EXPECT_EQ(Count(e, "\"event\":\"win\""), 1);
    EXPECT_EQ(Count(e, "\"reason\":\"time_out\""), 1);
}

TEST_F(GameManager2DTest, TimeOutWithAnEnemyAliveIsALoss) {
    AddEnemy(100);
    Frames(1, 0.1f);
    // The same time-out that wins on an empty street is a loss here, because an enemy is alive.
    timer->SetTime(1);
    Frames(1, 0.1f);
    EXPECT_EQ(manager->gameState, GameState::Failed);
    EXPECT_EQ(Count(Events(), "\"event\":\"lose\",\"level\":1,\"reason\":\"time_out\""), 1);
}

TEST_F(GameManager2DTest, SecondDeathEndsTheLevelAsALoss) {
    // Needed for the first death to offer a revive; without a video host it would end the level at
    // once.
    InstallVideoHost();
    AddEnemy(100);
    Frames(1, 0.1f);
    // The first death only suspends the fight: isGame goes off and the window opens, but gameState
    // stays Gaming.
    manager->OnHeroDie();
    EXPECT_TRUE(video->activeSelf());
    EXPECT_FALSE(GameSetting::isGame);
    EXPECT_EQ(manager->gameState, GameState::Gaming);
    // Taking the revive resumes the fight and turns isVedio on; the next death then gets no offer
    // and is a loss.
    manager->OnReliveClick();
    EXPECT_TRUE(GameSetting::isGame);
    EXPECT_FALSE(video->activeSelf());
    EXPECT_TRUE(manager->isVedio);
    manager->OnHeroDie();
    EXPECT_FALSE(video->activeSelf()) << "no second offer";
    EXPECT_EQ(manager->gameState, GameState::Failed);
    EXPECT_EQ(Count(Events(), "\"event\":\"lose\",\"level\":1,\"reason\":\"death\""), 1);
}

TEST_F(GameManager2DTest, DecliningTheReviveEndsTheLevelByDeathOnTheWayToTheMenu) {
    Frames(1, 0.1f);
    // Raises the static event directly, as there is no window component in this scene; the manager
    // reacts to the event itself.
    ShowVedioWindow::onDeclined().Raise();
    const std::string e = Events();
    EXPECT_EQ(Count(e, R"("event":"lose","level":1,"reason":"death","exit":"menu")"), 1);
    // The line above counts the exact form with the menu exit; this one makes sure that no other
    // lose event stands beside it.
    EXPECT_EQ(Count(e, R"("event":"lose")"), 1);
}

TEST_F(GameManager2DTest, TheReviveIsOfferedOnlyWhereAVideoCanBeWatched) {
    struct Case {
        const char* host; // "none", "no video", "video"
        bool testMode;
        bool offered;
    };
    for (const Case& c : {Case{"none", false, false}, Case{"no video", false, false},
                          Case{"video", false, true}, Case{"none", true, true}}) {
        SCOPED_TRACE(std::string(c.host) + (c.testMode ? ", test mode" : ""));
        // Rebuilds the fixture for each case, so that no flag, host or event carries over. The
        // calls stay paired: the first TearDown closes the SetUp that GoogleTest ran, and its own
        // final TearDown closes the last SetUp here.
        TearDown();
        SetUp();
        // Test mode stands in for a video host: the last case has no host at all and still gets
        // the offer.
        manager->isTest = c.testMode;
        // "none" leaves the bridge as TearDown reset it, while "no video" installs a host without
        // the VideoAds feature. Both must refuse the offer, so having a host is not enough.
        if (std::string(c.host) != "none") {
            auto host = std::make_shared<eng::RecordingHost>();
            if (std::string(c.host) == "video") host->features.insert(eng::HostFeature::VideoAds);
            eng::HostBridge::SetHost(host);
        }
        AddEnemy(100);
        Frames(1, 0.1f);
        manager->OnHeroDie();
        EXPECT_EQ(video->activeSelf(), c.offered);
        EXPECT_EQ(manager->gameState, c.offered ? GameState::Gaming : GameState::Failed);
        EXPECT_EQ(Count(Events(), "\"event\":\"lose\",\"level\":1,\"reason\":\"death\""), c.offered ? 0 : 1);
    }
}

// A cleared street is a won level, even when the hero falls before the win shows.
TEST_F(GameManager2DTest, ADeathOnAClearedStreetStillWins) {
    eng::SceneObject* last = AddEnemy(100);
    RunFor(1.5f);
    world().Destroy(last);
    // One frame lets the destroyed enemy leave the group before the hero falls.
    Frames(1, 0.1f);
    manager->OnHeroDie();
    EXPECT_FALSE(video->activeSelf()) << "no revive offered";
    // The fight must stay on, since the win has yet to come.
    EXPECT_TRUE(GameSetting::isGame);
    // Long enough for the next check, at most a second away, plus the two-second delay of the win.
    RunFor(3.5f);
    EXPECT_EQ(manager->gameState, GameState::Wined);
    EXPECT_EQ(Count(Events(), "\"event\":\"win\",\"level\":1,\"reason\":\"all_dead\""), 1);
    EXPECT_EQ(Count(Events(), "\"event\":\"lose\""), 0);
}

TEST_F(GameManager2DTest, ADeathDuringTheResultsOffersNoRevive) {
    // No frame has run to start the fight, so the flag is set by hand.
    GameSetting::isGame = true;
    manager->OnGameWin();
    manager->OnHeroDie();
    EXPECT_FALSE(video->activeSelf());
    EXPECT_EQ(manager->gameState, GameState::Wined);
}

TEST_F(GameManager2DTest, WinningTheLastLevelRewritesTheLocksUnchanged) {
    const std::string before = SavedCopy("levelLock");
    // This is the last level, so the win has no next lock to open and the saved text must stay the
    // same.
    manager->curLevelId = 12;
    GameSetting::isGame = true;
    manager->OnGameWin();
    EXPECT_EQ(manager->gameState, GameState::Wined);
    EXPECT_EQ(SavedCopy("levelLock"), before);
}

TEST_F(GameManager2DTest, MoneyAddsAndCostsWithoutALowerBound) {
    manager->myMoney = 10;
    manager->AddMoney(5);
    // 10 + 5 - 20 = -5: the cost is taken in full even when the money does not cover it.
    manager->CostMoney(20);
    EXPECT_EQ(manager->myMoney, -5);
}

TEST_F(GameManager2DTest, MusicOffPlaysNoMusicAndNoJingle) {
    auto* source = world().CreateObject("Music")->AddComponent<eng::AudioSource>();
    manager->_bgmSource = source;
    auto clip = std::make_shared<eng::AudioClip>("theme", "none.wav");
    GameSetting::isMusic = false;
    manager->PlayBGM(clip, true);
    // With music off the clip is not even assigned, so the source has nothing to play.
    EXPECT_EQ(source->clip, nullptr);
    GameSetting::isMusic = true;
    manager->PlayBGM(clip, false);
    EXPECT_EQ(source->clip, clip);
    EXPECT_FALSE(source->loop);
}

TEST_F(GameManager2DTest, PauseStopsTimeAndShowsThePanelUntilClosed) {
    eng::SceneObject* panel = world().CreateObject("PausePanel");
    panel->SetActive(false);
    manager->pausePanel = panel;
    manager->OnPauseClick();
    // The time scale is global to the engine, so closing the panel has to set it back to 1.
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
    EXPECT_TRUE(panel->activeSelf());
    manager->OnPauseCloseClick();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(panel->activeSelf());
}

// The enemy stands at cameraX + offset. canGoBefore is the flag's value before the check, needed
// because some cases must leave it as it was.
struct TipCase {
    const char* name;
    float offset;
    float cameraX;
    bool ahead, back;
    bool canGoBefore, canGo;
};

class GoTipsTest : public GameManager2DTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(GoTipsTest, TipsFollowTheEnemiesOffTheMiddle) {
    const TipCase& c = GetParam();
    eng::SceneObject* camObj = world().CreateObject("Main Camera");
    auto* camera = camObj->AddComponent<MainCamera>();
    camera->canGo = c.canGoBefore;
    camObj->transform().SetPosition({c.cameraX, 0, -10});
    manager->mCamera = &camObj->transform();
    eng::SceneObject* ahead = world().CreateObject("Ahead");
    eng::SceneObject* back = world().CreateObject("Back");
    manager->goTips = {ahead, back};
    ahead->SetActive(false);
    back->SetActive(false);
    auto* characters = world().CreateObject("Characters")->AddComponent<CharacterManager>();
    characters->InitShare();
    characters->enemyList.push_back(AddEnemy(c.cameraX + c.offset));
    // No frame runs here: the flag is set by hand and the check is called directly, so the result
    // depends only on the values of the case.
    GameSetting::isGame = true;
    manager->OnCheckGoTips();
    EXPECT_EQ(ahead->activeSelf(), c.ahead);
    EXPECT_EQ(back->activeSelf(), c.back);
    EXPECT_EQ(camera->canGo, c.canGo);
}

// The limit of 4 is exclusive: at a distance of exactly 4 nothing changes, at 4.01 the tip ahead
// shows and the camera may go. With the camera at 17 the same distance does neither. At -4.01 the
// tip back shows and canGo drops from true to false, while a near enemy shows no tip and leaves
// canGo true.
INSTANTIATE_TEST_SUITE_P(
    Table, GoTipsTest,
    ::testing::Values(TipCase{"ExactlyFourAheadChangesNothing", 4, 2, false, false, false, false},
                      TipCase{"JustPastFourAhead", 4.01f, 2, true, false, false, true},
                      TipCase{"AheadButCameraAtTheEnd", 4.01f, 17, false, false, false, false},
                      TipCase{"Behind", -4.01f, 2, false, true, true, false},
                      TipCase{"Near", 1, 2, false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
