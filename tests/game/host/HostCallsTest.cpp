/*
 * Walks once through the start menu, the level select and the video window and compares the host
 * calls this causes in three set-ups: with a host, in test mode and with no host at all. The tests
 * choose the set-up first and then call Walk, as the first call is already made while the start
 * menu opens. Where no host can record, the event log serves as the witness.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/EventLog.h"
#include "engine/core/Resources.h"
#include "engine/ui/UiFactory.h"
#include "game/common/GameSetting.h"
#include "game/flow/StartScene.h"
#include "game/host/ShowVedioWindow.h"
#include "game/menus/UISelectManager.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

// Every host call these screens make, on a run that has a host and one that has none.
class HostCallsTest : public MenuFixture {
protected:
    // Two of the six calls come from opening a scene, "start" and "startbutton"; the other four
    // come from the click handlers. A fatal check in here leaves only this function, and the test
    // goes on with the calls made so far.
    void Walk() {
        ASSERT_TRUE(OpenScene("StartMenu"));
        Frames(1);
        auto* menu = world().FindObjectOfType<StartScene>();
        menu->OnMoreClick();
        menu->OnExitClick();
        ASSERT_TRUE(OpenScene("LevelSelect"));
        Seconds(0.3f);
        UISelectManager::share->OnMoreClick();
        auto prefab = eng::Resources::Load<eng::Prefab>("Prefabs/UI/VedioWindow");
        world().Instantiate(*prefab, {}, {}, &eng::UiFactory::CreateCanvas()->gameObject());
        // The window starts in this frame, after which it can be reached through its shared
        // pointer.
        Frames(1);
        ShowVedioWindow::share->OnOkClick();
    }
    // Closes the log before reading, so nothing is logged after this call and it belongs at the
    // end of a test.
    std::string Events() {
        eng::EventLog::Close();
        std::ifstream in(events_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The base fixture's directory is constructed before this member, so its path can be used
    // here.
    std::string events_ = (dir_.path() / "events.jsonl").string();
};

TEST_F(HostCallsTest, AnAndroidRunSendsEachMoment) {
    Walk();
    EXPECT_EQ(HostCalls(), (std::vector<std::string>{"start", "moreGame", "exit", "startbutton", "moreGame2",
                                                     "playVedio"}));
    for (auto& c : host->calls)
        EXPECT_EQ(c.second, 0) << "one integer argument, 0";
}

TEST_F(HostCallsTest, TestModeReachesNoHost) {
    // Set before the walk, because opening the start menu would otherwise switch test mode off.
    GameSetting::keepTestMode = true;
    Walk();
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(HostCallsTest, OffAndroidNothingIsSentButEveryCallIsRecorded) {
    eng::HostBridge::SetHost(nullptr);
    ASSERT_TRUE(eng::EventLog::Open(events_));
    Walk();
    const std::string lines = Events();
    // The closing quote after the name keeps "moreGame" from matching the moreGame2 entry, and the
    // two fields must stand side by side in the log line.
    for (const char* call : {"start", "moreGame", "exit", "startbutton", "moreGame2", "playVedio"})
        EXPECT_NE(lines.find(std::string("\"call\":\"") + call + "\",\"sent\":false"), std::string::npos)
            << call;
    EXPECT_EQ(lines.find("\"sent\":true"), std::string::npos);
}

} // namespace
