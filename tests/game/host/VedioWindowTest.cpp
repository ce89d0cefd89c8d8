/*
 * Plays a rewarded video from offer to outcome on the real window, with the test standing in for
 * both the player and the host. Open builds the window, Tap presses its buttons, and messages sent
 * to the object named VedioWindow carry first the load report and then the answer. A message takes
 * effect in a later frame, so a frame has to run between sending it and checking. Results are read
 * from the button string, the title and the count, while the recorded host calls show how many
 * videos were requested.
 */
#include "game/host/ShowVedioWindow.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/host/HostNative.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFactory.h"
#include "game/common/GameSetting.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

// Indexes into btns, in the same order as the digits of Shown(). kRevive is 2, so "001000" means
// that the revive button alone shows.
enum Btn { kOk, kNo, kRevive, kMenu, kRetry, kGiveUp };

// The shipped window in a play scene's canvas, with a recording host that answers as
// the test tells it.
class VedioWindowTest : public MenuFixture {
protected:
    // The mode is set before the window exists, so it already holds while the window starts. One
    // frame runs before the window is handed back.
    ShowVedioWindow* Open(bool testMode) {
        GameSetting::isTest = testMode;
        eng::SceneObject* canvas = &eng::UiFactory::CreateCanvas()->gameObject();
        auto prefab = eng::Resources::Load<eng::Prefab>("Prefabs/UI/VedioWindow");
        EXPECT_TRUE(prefab);
        eng::SceneObject* o = world().Instantiate(*prefab, {}, {}, canvas);
        Frames(1);
        return o->GetComponent<ShowVedioWindow>();
    }
    // Which of the six buttons show, as a string of 0 and 1.
    std::string Shown(ShowVedioWindow* w) {
        // Reads each button's own flag in index order, so retry and give up together give
        // "000011".
        std::string s;
        for (auto& b : w->btns)
            s += b->activeSelf() ? '1' : '0';
        return s;
    }
    static bool CountShows(ShowVedioWindow* w) { return w->count_text->gameObject().activeSelf(); }
    static std::string Count(ShowVedioWindow* w) { return w->count_text->text; }
    static std::string Title(ShowVedioWindow* w) { return w->title_text->text; }
    // Presses the component directly with no pointer or hit test, so a hidden button can be
    // pressed too.
    void Tap(ShowVedioWindow* w, Btn b) { w->btns[b]->GetComponent<eng::Button>()->Press(); }
    int VideoCalls() const {
        // Matches on the name of the call, so other host calls do not change the number.
        int n = 0;
        for (auto& c : host->calls)
            n += c.first == "playVedio" ? 1 : 0;
        return n;
    }
};

TEST_F(VedioWindowTest, OpensOfferingTheVideo) {
    ShowVedioWindow* w = Open(false);
    ASSERT_TRUE(w);
    EXPECT_EQ(ShowVedioWindow::share.get(), w);
    // Stops the test if the count is off, since Btn reaches index 5 and the strings below have six
    // digits.
    ASSERT_EQ(w->btns.size(), 6u);
    EXPECT_EQ(Shown(w), "110000");
    EXPECT_FALSE(CountShows(w));
    EXPECT_EQ(Title(w), "Watching video Ads can revive");
    EXPECT_EQ(w->title_seccess, "Video Ads completed.\n Revive now?");
    // Opening must not request a video; the request waits for the OK button.
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(VedioWindowTest, InTestModeTheWindowAnswersItselfAfterFourThreeTwo) {
    ShowVedioWindow* w = Open(true);
    Tap(w, kOk);
    EXPECT_EQ(Title(w), "Loading video……");
    EXPECT_EQ(Shown(w), "000000");
    EXPECT_TRUE(CountShows(w));
    // The waits add up to 0.5, 1.5 and 2.5 s after the tap. Each check falls midway between two
    // steps of the count, so the rounding of frames cannot change the result.
    const std::pair<float, const char*> steps[] = {{0.5f, "4"}, {1.0f, "3"}, {1.0f, "2"}};
    for (auto [wait, shown] : steps) {
        Seconds(wait);
        EXPECT_EQ(Count(w), shown);
    }
    EXPECT_TRUE(w->isLoadVedioSeccess) << "loaded at 2";
    EXPECT_TRUE(Logged("loadVedioSeccess"));
    // Now 3.5 s after the tap, when a count still running would have gone below 2.
    Seconds(1.0f);
    EXPECT_EQ(Count(w), "2") << "the countdown stopped";
    EXPECT_EQ(Shown(w), "000000");
    // The load flag was set by 2.5 s at the latest, so its three seconds end by 5.5 s; this check
    // comes at 5.6 s.
    Seconds(2.1f); // 3 s after the report
    EXPECT_EQ(Shown(w), "001000") << "the revive button";
    EXPECT_EQ(Title(w), w->title_seccess);
    EXPECT_FALSE(CountShows(w));
    EXPECT_TRUE(host->calls.empty()) << "no host call in test mode";
}

TEST_F(VedioWindowTest, ALoadReportAtOneAndAHalfSecondsStopsTheCountAtThree) {
    ShowVedioWindow* w = Open(false);
    Tap(w, kOk);
    EXPECT_EQ(VideoCalls(), 1);
    Seconds(1.5f);
    eng::HostBridge::SendMessage("VedioWindow", "LoadVedioSeccessFromJava", "true");
    // 4.5 s after the tap, well past the three-second limit. The report at 1.5 s froze the count
    // at 3 and kept the failure from coming.
    Seconds(3.0f);
    EXPECT_EQ(Count(w), "3");
    EXPECT_TRUE(CountShows(w));
    EXPECT_NE(Title(w), w->title_loading_fail);
    EXPECT_EQ(Shown(w), "000000") << "waiting for the answer";

    // Loading and watching are reported apart: the revive button waits for this second message.
    eng::HostBridge::SendMessage("VedioWindow", "ReliveFromJava", "true");
    Frames(1);
    EXPECT_EQ(Shown(w), "001000");
    EXPECT_EQ(Title(w), w->title_seccess);
}

TEST_F(VedioWindowTest, NoReportWithinThreeSecondsIsALoadFailure) {
    ShowVedioWindow* w = Open(false);
    Tap(w, kOk);
    // 2.9 s is just inside the limit and 3.1 s just past it, which pins the failure between the
    // two.
    Seconds(2.9f);
    EXPECT_EQ(Count(w), "2");
    Seconds(0.2f);
    EXPECT_EQ(Title(w), "Sorry, Video Ads loading failed. Go to menu?");
    EXPECT_EQ(Shown(w), "000100");
    EXPECT_FALSE(CountShows(w));
    Tap(w, kOk); // hidden, but a second request must not start either
    EXPECT_EQ(VideoCalls(), 1);
    // A report other than "true" counts as a failed load: the flag stays false and the failure is
    // logged.
    eng::HostBridge::SendMessage("VedioWindow", "LoadVedioSeccessFromJava", "no");
    Frames(1);
    EXPECT_FALSE(w->isLoadVedioSeccess);
    EXPECT_TRUE(Logged("loadVedioFail"));

    // The new scene is looked for after a frame, not straight after the press.
    Tap(w, kMenu);
    Frames(1);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().id, GameSetting::level_mainMenu);
}

TEST_F(VedioWindowTest, ADismissedVideoCanBeTriedAgainFromFive) {
    ShowVedioWindow* w = Open(false);
    Tap(w, kOk);
    Seconds(1.2f);
    eng::HostBridge::SendMessage("VedioWindow", "LoadVedioSeccessFromJava", "true");
    Seconds(1.0f);
    eng::HostBridge::SendMessage("VedioWindow", "ReliveFromJava", "false");
    Frames(1);
    EXPECT_EQ(Shown(w), "000011");
    EXPECT_EQ(Title(w), "Video Ads dismissed, You can't revive,Try again?");
    EXPECT_FALSE(CountShows(w));
    // The flag is up while a request is open. It has to be down again here, or the retry below
    // would be ignored like a second tap.
    EXPECT_FALSE(w->isClick);

    Tap(w, kRetry);
    EXPECT_EQ(VideoCalls(), 2);
    EXPECT_EQ(Shown(w), "000000");
    // The first try had used 2.2 s. The retry starts again at 4 and does not carry on from there.
    EXPECT_EQ(Count(w), "4") << "a fresh countdown";
    EXPECT_FALSE(w->isLoadVedioSeccess);
    Seconds(1.5f);
    EXPECT_EQ(Count(w), "3");
    // 3.5 s after the retry, so past a full limit of its own with no load report.
    Seconds(2.0f);
    EXPECT_EQ(Shown(w), "000100") << "the second try fails on its own clock";
}

TEST_F(VedioWindowTest, ADismissalBeforeTheLoadReportLeavesOneCountdown) {
    ShowVedioWindow* w = Open(false);
    Tap(w, kOk);
    Seconds(0.5f);
    // The dismissal arrives while the first countdown is still running. If that one lived on
    // beside the retry's, both would lower the count, and it would be below 3 after 1.5 s.
    eng::HostBridge::SendMessage("VedioWindow", "ReliveFromJava", "false");
    Frames(1);
    Tap(w, kRetry);
    EXPECT_EQ(Count(w), "4");
    Seconds(1.5f);
    EXPECT_EQ(Count(w), "3") << "one step a second, not two";
    Seconds(1.0f);
    EXPECT_EQ(Count(w), "2");
}

TEST_F(VedioWindowTest, ASecondTapWhileLoadingIsIgnored) {
    ShowVedioWindow* w = Open(false);
    Tap(w, kOk);
    Seconds(1.5f);
    // Calls the handler itself. Had it restarted the countdown, the checks would find 4 and then 3
    // in place of 3 and 2.
    w->OnOkClick();
    EXPECT_EQ(VideoCalls(), 1);
    EXPECT_EQ(Count(w), "3");
    Seconds(1.0f);
    EXPECT_EQ(Count(w), "2");
}

TEST_F(VedioWindowTest, OtherAnswersAreIgnored) {
    ShowVedioWindow* w = Open(false);
    Tap(w, kOk);
    Seconds(0.5f);
    // The match is exact: an empty string or "TRUE" is neither "true" nor "false", so the window
    // goes on waiting.
    for (const char* answer : {"", "TRUE", "maybe"})
        eng::HostBridge::SendMessage("VedioWindow", "ReliveFromJava", answer);
    Frames(1);
    EXPECT_EQ(Shown(w), "000000");
    EXPECT_EQ(Title(w), w->title_loading);
    EXPECT_TRUE(w->isClick);
}

TEST_F(VedioWindowTest, TheHostsAnswersComeInThroughTheNativeEntryPoint) {
    // The title is a pointer to a member because the table is built before there is a window to
    // read it from.
    struct Case {
        const char* answer;
        std::string shown;
        std::string ShowVedioWindow::*title;
    };
    for (const Case& c : {Case{"true", "001000", &ShowVedioWindow::title_seccess},
                          Case{"false", "000011", &ShowVedioWindow::title_fail}}) {
        SCOPED_TRACE(c.answer);
        // Torn down and set up by hand so that the second answer meets a new window and a new
        // record of host calls.
        TearDown();
        SetUp();
        host->features.insert(eng::HostFeature::VideoAds);
        // One request brings both messages, load report first, and a single frame has to deal with
        // them in that order.
        host->answers["playVedio"] = {{"VedioWindow", "LoadVedioSeccessFromJava", "true"},
                                      {"VedioWindow", "ReliveFromJava", c.answer}};
        ShowVedioWindow* w = Open(false);
        ASSERT_TRUE(w);
        Tap(w, kOk);
        EXPECT_EQ(VideoCalls(), 1);
        EXPECT_EQ(Title(w), w->title_loading) << "answers wait for the next frame";
        Frames(1);
        EXPECT_TRUE(w->isLoadVedioSeccess);
        EXPECT_EQ(Shown(w), c.shown);
        EXPECT_EQ(Title(w), w->*c.title);
    }
}

TEST_F(VedioWindowTest, AnAnswerFromTheHostsOwnThreadArrivesWhole) {
    ShowVedioWindow* w = Open(false);
    ASSERT_TRUE(w);
    Tap(w, kOk);
    // The entry point returns 1 for a message it takes and 0 when the object is null or the
    // operation is empty.
    std::thread activity([] {
        EXPECT_EQ(RumbleLaneHostMessage("VedioWindow", "LoadVedioSeccessFromJava", "true"), 1);
        EXPECT_EQ(RumbleLaneHostMessage("VedioWindow", "ReliveFromJava", "true"), 1);
        EXPECT_EQ(RumbleLaneHostMessage(nullptr, "ReliveFromJava", "true"), 0);
        EXPECT_EQ(RumbleLaneHostMessage("VedioWindow", "", "true"), 0);
    });
    // Joined before the frame runs, so both good messages are already waiting when it starts.
    activity.join();
    Frames(1);
    EXPECT_EQ(Shown(w), "001000");
    EXPECT_TRUE(Logged("without an object or an operation"));
}

} // namespace
