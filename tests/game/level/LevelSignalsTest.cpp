/*
 * Checks the event links between the clock, the play-scene manager, the results panel and the
 * hero: who subscribes to whom, when, and that a destroyed party drops out. The listener counts
 * show the wiring itself, and running a level to its end or reviving the hero shows that the
 * wiring works. The clock is made in SetUp, so a manager made afterwards finds it on waking. One
 * test reverses that order and expects the link to be made at the start instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/actors/ACTHero.h"
#include "game/actors/ACTHeroData.h"
#include "game/flow/GameManager2D.h"
#include "game/flow/TimeManager.h"
#include "game/level/Coin.h"
#include "game/menus/UIGameReslut.h"
#include "tests/game/level/LevelFixture.h"

namespace {

// The clock and the results panel hear the play-scene manager through its events, and the
// manager hears the clock through the clock's; a party that has gone is called no more.
class LevelSignalsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        GameSetting::curLevelId = 1;
        timer = world().CreateObject("Timer")->AddComponent<TimeManager>();
    }
    GameManager2D* MakeManager() {
        return world().CreateObject("GameManager")->AddComponent<GameManager2D>();
    }
    // The panel with its continue button where the scene has it.
    UIGameReslut* MakeResults() {
        eng::SceneObject* panel = world().CreateObject("ResultsPanel");
        eng::SceneObject* frame = world().CreateObject("Frame");
        frame->transform().SetParent(&panel->transform());
        eng::SceneObject* next = world().CreateObject("btn_continue");
        next->transform().SetParent(&frame->transform());
        // The button goes in before the results component, which looks for it and subscribes as
        // soon as it is added; the test counts the listener without running a frame.
        continueButton = next->AddComponent<eng::Button>();
        return panel->AddComponent<UIGameReslut>();
    }
    void RunOut() {
        // Play is switched on first, so that finding it off afterwards is the manager's doing.
        GameSetting::isGame = true;
        timer->SetTime(1);
        // With one second set, a tick of 0.4 s is already enough for the clock to read 0 and raise
        // its time-out.
        timer->Tick(0.4f);
    }

    TimeManager* timer = nullptr;
    eng::Button* continueButton = nullptr;
};

TEST_F(LevelSignalsTest, TheClockRunningOutReachesTheManager) {
    GameManager2D* manager = MakeManager();
    // Counted before any frame: a manager that finds a clock subscribes on waking.
    EXPECT_EQ(timer->onTimeUp.Count(), 1u);
    EXPECT_EQ(timer->onWarnTick.Count(), 1u);
    RunOut();
    EXPECT_EQ(manager->gameState, GameState::Wined) << "no enemy group: the time-out is a win";
    EXPECT_FALSE(GameSetting::isGame);
}

TEST_F(LevelSignalsTest, AManagerWokenBeforeItsClockFindsItAtTheStart) {
    world().Destroy(&timer->gameObject());
    // Lets the old clock go before the manager wakes, so that the manager finds none.
    Frames(1);
    GameManager2D* manager = MakeManager();
    timer = world().CreateObject("Timer")->AddComponent<TimeManager>();
    // The new clock came after the manager woke, so nobody listens to it yet; the frames below let
    // the manager start and subscribe.
    EXPECT_EQ(timer->onTimeUp.Count(), 0u);
    Frames(2);
    EXPECT_EQ(manager->curLevelId, 1);
    EXPECT_EQ(timer->onTimeUp.Count(), 1u) << "subscribed once, at the start";
}

TEST_F(LevelSignalsTest, AGoneManagerIsUnsubscribedAndTheClockEndsNothing) {
    // The coin event is static and may already have listeners from elsewhere, so the test compares
    // against this number and not against zero.
    const size_t coinListeners = Coin::onCollected().Count();
    GameManager2D* manager = MakeManager();
    EXPECT_EQ(Coin::onCollected().Count(), coinListeners + 1);
    GameSetting::isGame = false;
    world().Destroy(&manager->gameObject());
    Frames(1);
    EXPECT_EQ(timer->onTimeUp.Count(), 0u);
    EXPECT_EQ(timer->onWarnTick.Count(), 0u);
    EXPECT_EQ(Coin::onCollected().Count(), coinListeners);
    RunOut();
    // The clock still runs down to 0 without a manager; what is missing is anyone to end the
    // level.
    EXPECT_EQ(timer->GetTime(), 0);
    EXPECT_TRUE(GameSetting::isGame) << "nobody ended the level";
    EXPECT_EQ(Count(Events(), "\"event\":\"win\""), 0);
}

TEST_F(LevelSignalsTest, TheEndOfTheLevelShowsTheResultsAndTheirContinueIsTheManagers) {
    GameManager2D* manager = MakeManager();
    // Made after the manager, since the panel subscribes to the manager's result event as it is
    // added. The order matters for the counts below, which are read without a frame.
    UIGameReslut* results = MakeResults();
    EXPECT_EQ(manager->onResult.Count(), 1u);
    EXPECT_EQ(continueButton->onClick.Count(), 1u);
    timer->SetTime(42);
    GameSetting::isGame = true;
    manager->OnGameWinOrLose();
    EXPECT_EQ(results->scoreInfo.remainTime, 42) << "the panel read the clock when the level ended";
    // The click reaches the manager, which records the current level, 1, as passed.
    continueButton->onClick.Raise();
    EXPECT_EQ(GameSetting::passLevelId, 1);
}

TEST_F(LevelSignalsTest, AGoneResultsPanelIsUnsubscribed) {
    GameManager2D* manager = MakeManager();
    UIGameReslut* results = MakeResults();
    world().Destroy(&results->gameObject());
    Frames(1);
    EXPECT_EQ(manager->onResult.Count(), 0u);
    GameSetting::isGame = true;
    // Ending the level must not call into the destroyed panel, and the manager must still reach
    // its own result.
    manager->OnGameWinOrLose();
    EXPECT_EQ(manager->gameState, GameState::Wined);
}

TEST_F(LevelSignalsTest, TheHeroDiesOnceAndStandsUpWhenTheReviveIsTaken) {
    // Layers and the animator system are set up before the hero prefab is created from them.
    eng::Layers::LoadSettings();
    eng::AnimatorSystem::Install();
    GameManager2D* manager = MakeManager();
    eng::SceneObject* o =
        world().Instantiate(*eng::Resources::Load<eng::Prefab>("Prefabs/Actors/Hero"), {0, -1.25f, 0});
    auto* hero = o->GetComponent<ACTHero>();
    auto* vitals = o->GetComponent<ACTHeroData>();
    Frames(1);
    EXPECT_EQ(vitals->onDied.Count(), 1u);
    EXPECT_EQ(manager->onRelive.Count(), 1u);
    // Far more than the hero's health, so the first blow kills. The second one lands on a dead
    // hero and must not raise the death event again.
    vitals->CostHP(100000);
    vitals->CostHP(10);
    EXPECT_TRUE(hero->isDead);
    manager->OnReliveClick();
    EXPECT_FALSE(hero->isDead);
    // A revive gives back the full starting health, whatever the last blow took off.
    EXPECT_EQ(vitals->GetHP(), vitals->heroInfo->startHp);
    // Read before the hero is destroyed, so the second revive below is not part of the count.
    const std::string events = Events();
    EXPECT_EQ(Count(events, "\"event\":\"hero_dead\""), 1) << "a blow on a fallen hero kills it no more";
    EXPECT_EQ(Count(events, "\"event\":\"revive\""), 1);
    world().Destroy(o);
    Frames(1);
    EXPECT_EQ(manager->onRelive.Count(), 0u);
    // With the hero gone nobody hears the revive, and the manager must still get through it with
    // play on.
    manager->OnReliveClick();
    EXPECT_TRUE(GameSetting::isGame);
}

} // namespace
