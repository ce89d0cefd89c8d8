/*
 * Sends app state changes into a running level and checks what the handler makes of them: holding
 * the fight and the sound, telling the host and saving the coins. SetUp installs the handler
 * before it opens the play scene and lets two seconds pass so that the fight is running. The tests
 * then call AppLifecycle::Enter and compare the panel, time scale, audio state and stored records,
 * with no frame needed between the event and its effect.
 */
#include "game/host/AppLifecycleHandler.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/input/AppLifecycle.h"
#include "game/data/XmlManager.h"
#include "game/flow/GameManager2D.h"
#include "game/flow/TimeManager.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

// The shipped play scene of level 1, with the handler listening as the program sets it up.
class AppLifecycleHandlerTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Clears the lifecycle state left by an earlier test before the handler starts to listen.
        eng::AppLifecycle::Reset();
        AppLifecycleHandler::Install();
        GameSetting::curLevelId = 1;
        ASSERT_TRUE(OpenScene("Play"));
        Seconds(2);
        manager = GameManager2D::share();
        ASSERT_TRUE(manager);
    }
    // Undoes the global state before the base fixture goes. The audio is resumed here because a
    // test may end in the background, as the knapsack one does, and would leave the sound held for
    // the next.
    void TearDown() override {
        AppLifecycleHandler::Uninstall();
        eng::AppLifecycle::Reset();
        eng::Audio::Resume();
        MenuFixture::TearDown();
    }
    // Returns the money of the first hero record, or "missing" if there is none, so an absent
    // record cannot pass for an amount.
    std::string SavedMoney() {
        for (const pugi::xml_node& e : XmlManager::GetXml("HeroInfo", "/Infos/Info", false))
            return e.attribute("money").value();
        return "missing";
    }
    bool PanelShows() const { return manager->pausePanel && manager->pausePanel->activeSelf(); }
    int Timer() { return world().FindObjectOfType<TimeManager>()->GetTime(); }

    GameManager2D* manager = nullptr;
};

TEST_F(AppLifecycleHandlerTest, BackgroundPausesTheFightHoldsTheSoundAndSavesTheCoins) {
    ASSERT_GT(eng::Time::timeScale(), 0.0f);
    ASSERT_FALSE(PanelShows());
    manager->AddMoney(37);
    const std::string coins = std::to_string(manager->myMoney);
    // Makes sure the stored amount differs beforehand; otherwise the equal amounts after the event
    // would prove nothing.
    ASSERT_NE(SavedMoney(), coins) << "the level's coins are not saved yet";
    const int timer = Timer();

    eng::AppLifecycle::Enter(eng::AppState::Background);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(PanelShows()) << "as the pause button does";
    EXPECT_EQ(HostCalls().back(), "pause");
    EXPECT_TRUE(eng::Audio::IsPaused());
    EXPECT_EQ(SavedMoney(), coins);
    // Time runs on for three seconds while the time scale is 0, so the level clock must not move.
    Seconds(3);
    EXPECT_EQ(Timer(), timer);

    eng::AppLifecycle::Enter(eng::AppState::Foreground);
    EXPECT_FALSE(eng::Audio::IsPaused());
    Seconds(3);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "the player resumes the fight";
    EXPECT_TRUE(PanelShows());
    EXPECT_EQ(Timer(), timer);
    manager->OnPauseCloseClick();
    Seconds(2);
    EXPECT_LT(Timer(), timer);
}

TEST_F(AppLifecycleHandlerTest, AFightAlreadyHeldIsLeftAsItIs) {
    manager->OnOpenKnapsackClick();
    // Counted after the knapsack has opened, so a host call made by that click cannot blur the
    // comparison.
    const size_t calls = host->calls.size();
    eng::AppLifecycle::Enter(eng::AppState::Background);
    EXPECT_FALSE(PanelShows()) << "no pause panel over the knapsack";
    EXPECT_EQ(host->calls.size(), calls);
    EXPECT_TRUE(eng::Audio::IsPaused());
}

TEST_F(AppLifecycleHandlerTest, TerminationAndLowMemorySaveWithoutPausing) {
    for (auto state : {eng::AppState::Terminating, eng::AppState::LowMemory}) {
        SCOPED_TRACE(eng::AppLifecycle::Name(state));
        // Adds coins in each round, so the second state has to write a new amount and cannot pass
        // on what the first one saved.
        manager->AddMoney(5);
        eng::AppLifecycle::Enter(state);
        EXPECT_EQ(SavedMoney(), std::to_string(manager->myMoney));
        EXPECT_FALSE(PanelShows());
        EXPECT_FALSE(eng::Audio::IsPaused());
    }
}

TEST_F(AppLifecycleHandlerTest, AFailedSaveIsLoggedAndTheOthersStillGo) {
    manager->AddMoney(5);
    eng::Storage::SetFaultOnWrite(true);
    eng::AppLifecycle::Enter(eng::AppState::Terminating);
    // The fault is lifted before the checks, so writes made after this point work again.
    eng::Storage::SetFaultOnWrite(false);
    // The store names each document it could not write: the hero's record failing first
    // does not stop the pack's save after it.
    EXPECT_TRUE(Logged("document \"HeroInfo\": not saved"));
    EXPECT_TRUE(Logged("document \"KnapsackInfo\": not saved"));
}

} // namespace
