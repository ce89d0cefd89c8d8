/*
 * Opens the start menu, level select and splash scenes and drives them through their click
 * handlers. Results are read from the static GameSetting switches, the calls the recording host
 * has noted, RunFlags and the active scene. A scene's components run their start-up code in the
 * first frame after OpenScene, so anything they need, such as a clip, is put in place before that
 * frame. Menu() finds the component in the open scene, so its result has to be fetched again after
 * a scene change.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/RunFlags.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/assets/AssetManager.h"
#include "game/common/GameSetting.h"
#include "game/flow/StartScene.h"
#include "game/flow/UISplash.h"
#include "game/host/HostFeatureGate.h"
#include "game/menus/UISelectManager.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

class StartMenuTest : public MenuFixture {
protected:
    StartScene* Menu() { return world().FindObjectOfType<StartScene>(); }
    // The true argument counts inactive objects too, so a switched-off second store would still
    // show up in the count.
    size_t TemplateStores() { return world().FindObjectsOfType<AssetManager>(true).size(); }
};

TEST_F(StartMenuTest, TheTemplateStoreIsMadeOnceARunAndTestModeEnds) {
    ASSERT_TRUE(OpenScene("StartMenu"));
    Frames(1);
    EXPECT_TRUE(StartScene::isCloneAssetManager);
    EXPECT_EQ(TemplateStores(), 1u);
    EXPECT_TRUE(AssetManager::TryGetTemplate("SelectHelper")) << "the store holds the game's templates";
    EXPECT_FALSE(GameSetting::isTest);
    EXPECT_EQ(HostCalls(), std::vector<std::string>{"start"});

    // Back from the pause panel: the same store, no second one.
    ASSERT_TRUE(OpenScene("LevelSelect"));
    // Gives the level select time to run; its opening is what adds "startbutton" to the host's
    // list, since no start button is clicked in this test.
    Seconds(0.3f);
    ASSERT_TRUE(OpenScene("StartMenu"));
    Frames(1);
    EXPECT_EQ(TemplateStores(), 1u);
    EXPECT_EQ(HostCalls(), (std::vector<std::string>{"start", "startbutton", "start"}));
}

TEST_F(StartMenuTest, KeptTestModeMakesNoHostCall) {
    // Has to be set before the scene opens, because the menu otherwise ends test mode as it starts
    // and then sends "start".
    GameSetting::keepTestMode = true;
    ASSERT_TRUE(OpenScene("StartMenu"));
    Frames(1);
    EXPECT_TRUE(GameSetting::isTest);
    EXPECT_TRUE(HostCalls().empty());
}

TEST_F(StartMenuTest, MusicSwitchedOffInTheMenuStaysOffEverywhere) {
    ASSERT_TRUE(eng::Audio::EnsureOpen()) << "the dummy audio driver should open";
    auto clip = MusicClip();
    ASSERT_TRUE(clip);
    ASSERT_TRUE(OpenScene("StartMenu"));
    StartScene* menu = Menu();
    ASSERT_TRUE(menu && menu->bgMusic);
    // The clip goes in before the first frame, so the menu has something to play when it starts.
    // Without a clip the later checks that nothing plays would pass for the wrong reason.
    menu->bgMusic->clip = clip;
    Frames(1);
    EXPECT_TRUE(menu->bgMusic->isPlaying());
    EXPECT_EQ(menu->musicButton->sprite, menu->musicOpen);

    menu->OnMusicClick();
    EXPECT_FALSE(GameSetting::isMusic);
    EXPECT_FALSE(menu->bgMusic->isPlaying());
    EXPECT_EQ(menu->musicButton->sprite, menu->musicClose);
    EXPECT_EQ(menu->musicButton->rectTransform()->Size(),
              eng::Vector2(menu->musicClose->width, menu->musicClose->height))
        << "the button takes its picture's own size";

    // The level select does not start its music either.
    ASSERT_TRUE(OpenScene("LevelSelect"));
    ASSERT_TRUE(UISelectManager::share && UISelectManager::share->_audioSource);
    UISelectManager::share->_audioSource->clip = clip;
    Frames(1);
    EXPECT_FALSE(UISelectManager::share->_audioSource->isPlaying());

    // Nor does the start menu when it opens again.
    ASSERT_TRUE(OpenScene("StartMenu"));
    // The earlier menu went away with its scene, so the pointer is looked up afresh and the new
    // source gets the clip again.
    menu = Menu();
    menu->bgMusic->clip = clip;
    Frames(1);
    EXPECT_FALSE(menu->bgMusic->isPlaying());
    EXPECT_EQ(menu->musicButton->sprite, menu->musicClose);

    // No frame passes between this click and the checks: the handler itself flips the setting,
    // starts the source and swaps the sprite.
    menu->OnMusicClick();
    EXPECT_TRUE(GameSetting::isMusic);
    EXPECT_TRUE(menu->bgMusic->isPlaying());
    EXPECT_EQ(menu->musicButton->sprite, menu->musicOpen);
}

TEST_F(StartMenuTest, ExitAsksTheHostUnlessTheMenuIsInTestMode) {
    ASSERT_TRUE(OpenScene("StartMenu"));
    Frames(1);
    StartScene* menu = Menu();
    menu->OnExitClick();
    EXPECT_FALSE(eng::RunFlags::quitRequested) << "the game waits for the host's answer";
    EXPECT_EQ(HostCalls().back(), "exit");

    // The message is addressed by object name and operation name and then queued, which is why the
    // quit flag changes only after the next frame. The value "whatever" shows that the answer's
    // content plays no part.
    eng::HostBridge::SendMessage("StartMenu", "ExitFromJava", "whatever");
    EXPECT_FALSE(eng::RunFlags::quitRequested);
    Frames(1);
    EXPECT_TRUE(eng::RunFlags::quitRequested) << "any answer quits";

    // The flag is static and still set from the first half, so it is cleared before the second way
    // out is tried.
    eng::RunFlags::quitRequested = false;
    // This is the menu component's own field, not GameSetting::isTest. With it set, the exit click
    // quits at once and asks nobody.
    menu->isTest = true;
    const size_t calls = host->calls.size();
    menu->OnExitClick();
    EXPECT_TRUE(eng::RunFlags::quitRequested);
    EXPECT_EQ(host->calls.size(), calls);
}

TEST_F(StartMenuTest, TheButtonsLeadOnOrToTheHost) {
    ASSERT_TRUE(OpenScene("StartMenu"));
    Frames(1);
    Menu()->OnMoreClick();
    EXPECT_EQ(HostCalls().back(), "moreGame");
    Menu()->OnStartClick();
    Frames(1);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().id, GameSetting::level_select);
}

TEST_F(StartMenuTest, TheHostsExitAnswerComesInThroughTheNativeEntryPoint) {
    // The table is keyed by the call's name and holds the messages to send back, each as object,
    // operation and value. The host replies during the exit call itself, yet the message still
    // waits for the next frame.
    host->answers["exit"] = {{"StartMenu", "ExitFromJava", "1"}};
    ASSERT_TRUE(OpenScene("StartMenu"));
    Frames(1);
    Menu()->OnExitClick();
    EXPECT_FALSE(eng::RunFlags::quitRequested) << "delivered between frames";
    Frames(1);
    EXPECT_TRUE(eng::RunFlags::quitRequested);
}

// Runs three kinds of host over two scenes, six openings in all. A missing host and a host without
// the feature must look the same to the player.
TEST_F(StartMenuTest, MoreGamesShowsOnlyWhereTheHostHasSomeToShow) {
    struct Case {
        const char* host; // "none", "without", "with"
        bool shown;
    };
    for (const Case& c : {Case{"none", false}, Case{"without", false}, Case{"with", true}}) {
        SCOPED_TRACE(c.host);
        // The host object is shared by the cases, so the features of an earlier case are dropped
        // first.
        host->features.clear();
        if (std::string(c.host) == "with") host->features.insert(eng::HostFeature::MoreGames);
        eng::HostBridge::SetHost(std::string(c.host) == "none" ? nullptr : host);
        for (const char* scene : {"StartMenu", "LevelSelect"}) {
            SCOPED_TRACE(scene);
            ASSERT_TRUE(OpenScene(scene));
            Frames(1);
            // Hidden buttons have to be found as well, hence the true argument; otherwise the
            // count would be 0 in the cases where the gate has switched its object off.
            auto gates = world().FindObjectsOfType<HostFeatureGate>(true);
            ASSERT_EQ(gates.size(), 1u);
            EXPECT_EQ(gates[0]->gameObject().name, "btn_more");
            EXPECT_EQ(gates[0]->gameObject().activeSelf(), c.shown);
            if (std::string(scene) == "StartMenu") {
                eng::SceneObject* exit = gates[0]->rowPartner.get();
                ASSERT_TRUE(exit);
                EXPECT_EQ(exit->name, "btn_exit");
                // The exit button shares its row with the gated one: it sits at x = 150 when both
                // show and moves to 0 when it is alone.
                EXPECT_EQ(exit->GetComponent<eng::RectTransform>()->anchoredPosition().x, c.shown ? 150 : 0)
                    << "the row stays centred";
            }
        }
    }
}

TEST_F(StartMenuTest, TheSplashOpensTheStartMenuAfterItsTime) {
    ASSERT_TRUE(OpenScene("Splash"));
    auto* splash = world().FindObjectOfType<UISplash>();
    ASSERT_TRUE(splash);
    EXPECT_FLOAT_EQ(splash->time, 4.0f);
    // The splash lasts 4.0 s: after 3.9 s it must still be there, and the further 0.2 s makes 4.1
    // s and passes the limit.
    Seconds(3.9f);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name, "Splash");
    Seconds(0.2f);
    Frames(4); // the background load
    EXPECT_EQ(eng::SceneManager::GetActiveScene().id, GameSetting::level_mainMenu);
}

} // namespace
