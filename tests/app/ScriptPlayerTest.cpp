/*
 * Checks the text scripts that drive input and the options given on the command line. The key test
 * plays a script frame by frame and reads the shared input state after each one, and the app test
 * listens to lifecycle changes. The other two run tables of bad scripts or options and compare the
 * message or exit status.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "app/ProgramOptions.h"
#include "app/ScriptPlayer.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Input.h"

namespace {

// A key put down stays held until its up line, while a pressed key is released by the player on
// the next frame. The script has a comment on its own line and one after a command, so loading
// must cope with both.
TEST(ScriptPlayer, KeysFollowTheirFrames) {
    eng::Input::Reset();
    ScriptPlayer p;
    std::string error;
    ASSERT_TRUE(p.LoadText(
        "# walk right, hit once\n2 key down Right\n4 key press J  # attack\n6 key up Right\n9 quit\n",
        "walk.txt", error))
        << error;
    // BeginFrame comes first because it ends the previous frame's key edges; after Apply it would
    // end the ones just set.
    auto frame = [&](int64_t f) {
        eng::Input::BeginFrame();
        return p.Apply(f);
    };
    EXPECT_TRUE(frame(1));
    EXPECT_FALSE(eng::Input::GetKey("Right"));
    EXPECT_TRUE(frame(2));
    EXPECT_TRUE(eng::Input::GetKeyDown("Right"));
    EXPECT_TRUE(frame(3));
    EXPECT_TRUE(eng::Input::GetKey("Right"));
    // Still held but no longer newly pressed: the edge belongs to frame 2 alone.
    EXPECT_FALSE(eng::Input::GetKeyDown("Right"));
    EXPECT_TRUE(frame(4));
    EXPECT_TRUE(eng::Input::GetKeyDown("J"));
    EXPECT_TRUE(frame(5));
    EXPECT_FALSE(eng::Input::GetKey("J")) << "press is down one frame and up the next";
    EXPECT_TRUE(frame(6));
    EXPECT_FALSE(eng::Input::GetKey("Right"));
    // No command falls on frame 7, so it is left out.
    EXPECT_TRUE(frame(8));
    EXPECT_FALSE(frame(9)) << "quit ends the run";
}

TEST(ScriptPlayer, AppCommandsSendTheAppAwayAndBack) {
    // The lifecycle state is global, and the first check needs it to start in the foreground.
    eng::AppLifecycle::Reset();
    std::vector<std::string> heard;
    eng::AppLifecycle::changed().Add(&heard,
                                     [&](eng::AppState s) { heard.push_back(eng::AppLifecycle::Name(s)); });
    ScriptPlayer p;
    std::string error;
    ASSERT_TRUE(p.LoadText("2 app background\n5 app foreground\n6 app low_memory\n", "away.txt", error))
        << error;
    p.Apply(1);
    EXPECT_FALSE(eng::AppLifecycle::inBackground());
    p.Apply(2);
    EXPECT_TRUE(eng::AppLifecycle::inBackground());
    p.Apply(5);
    EXPECT_FALSE(eng::AppLifecycle::inBackground());
    p.Apply(6);
    // The low_memory command is checked only here, as one more message heard in order.
    EXPECT_EQ(heard, (std::vector<std::string>{"background", "foreground", "low_memory"}));
    eng::AppLifecycle::Reset();
}

TEST(ScriptPlayer, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"x key down Right", "walk.txt:1: \"x\" is not a frame number"},
        {"5 key down Right\n3 quit", "walk.txt:2: frames must be in ascending order"},
        {"1 jump", "walk.txt:1: unknown command \"jump\""},
        {"1 key down NoSuchKey", "walk.txt:1: unknown key name \"NoSuchKey\""},
        {"1 key hold Right", "walk.txt:1: key action must be down, up or press"},
        {"1 tap", "walk.txt:1: \"tap\" takes 1 argument(s)"},
        {"1 joystick a b", "walk.txt:1: joystick takes two numbers"},
        {"1 app asleep", "walk.txt:1: app takes background, foreground, terminating or low_memory"},
        {"1 app", "walk.txt:1: \"app\" takes 1 argument(s)"},
    };
    for (const auto& c : cases) {
        // A new player and error text for each case, so one case's message cannot pass for the
        // next one's.
        ScriptPlayer p;
        std::string error;
        EXPECT_FALSE(p.LoadText(c.text, "walk.txt", error)) << c.text;
        EXPECT_EQ(error, c.message);
    }
}

// Parse returns an exit status when the program should stop, and no value when it may go on.
TEST(ProgramOptions, BadOptionsExitWithStatusTwo) {
    // The size entries cover a missing height, a third part, a wrong separator and a width of 100.
    const std::vector<std::vector<const char*>> bad = {
        {"rumble-lane", "--bogus"},
        {"rumble-lane", "--frames", "abc"},
        {"rumble-lane", "--frames", "0"},
        {"rumble-lane", "--fixed-dt", "-1"},
        {"rumble-lane", "--level", "13"},
        {"rumble-lane", "--no-render"},
        {"rumble-lane", "--headless", "--screenshot", "a.png@x"},
        {"rumble-lane", "--size", "1280"},
        {"rumble-lane", "--size", "1280x"},
        {"rumble-lane", "--size", "1280x720x3"},
        {"rumble-lane", "--size", "100x720"},
        {"rumble-lane", "--size", "1280*720"},
        {"rumble-lane", "--frame-cap", "1920"},
        {"rumble-lane", "--frame-cap", "0x0"},
        {"rumble-lane", "--frame-cap", "off"},
    };
    for (const auto& argv : bad) {
        ProgramOptions o;
        testing::internal::CaptureStderr();
        // The capture must be read back before the next case begins, as only one can run at a
        // time.
        auto status = o.Parse(static_cast<int>(argv.size()), argv.data());
        std::string err = testing::internal::GetCapturedStderr();
        // Stops the test here, since reading the status below without a value would be undefined.
        ASSERT_TRUE(status.has_value()) << argv[1];
        EXPECT_EQ(*status, 2) << argv[1];
        EXPECT_NE(err.find("rumble-lane: "), std::string::npos) << "a clear message for " << argv[1];
    }
    ProgramOptions ok;
    const char* good[] = {"rumble-lane", "--headless",   "--frames", "10",     "--seed",
                          "3",           "--screenshot", "s.png@5",  "--size", "1560x720"};
    // The 10 is the number of entries in the array and must change with it.
    EXPECT_FALSE(ok.Parse(10, good).has_value());
    EXPECT_EQ(ok.width, 1560);
    EXPECT_EQ(ok.height, 720);
    EXPECT_EQ(ok.frames, 10);
    EXPECT_EQ(ok.seed.value_or(0), 3u);
    // The text after the @ is the frame, so "s.png@5" gives the file s.png and frame 5.
    EXPECT_EQ(ok.screenshot, "s.png");
    EXPECT_EQ(ok.screenshotFrame, 5);
    EXPECT_EQ(ok.frameCapWidth, 1920); // the default cap
    EXPECT_EQ(ok.frameCapHeight, 1080);
    // The word "none" gives a cap of 0 by 0, although "0x0" is refused above.
    const std::vector<std::tuple<const char*, int, int>> caps = {{"none", 0, 0}, {"2560x1440", 2560, 1440}};
    for (const auto& [text, w, h] : caps) {
        ProgramOptions o;
        const char* argv[] = {"rumble-lane", "--frame-cap", text};
        EXPECT_FALSE(o.Parse(3, argv).has_value()) << text;
        EXPECT_EQ(o.frameCapWidth, w) << text;
        EXPECT_EQ(o.frameCapHeight, h) << text;
    }
}

} // namespace
