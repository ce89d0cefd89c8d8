/*
 * Checks that live input is recorded as script text that can be played again to the same effect.
 * Most tests share one small screen, and a helper runs the recorder, input, player and world in a
 * fixed order for each frame. Recorded text is mostly read back through ScriptPlayer and compared
 * as commands, so comment lines do not count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptPlayer.h"
#include "app/ScriptRecorder.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptPointer.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using eng::Vector2;

// A copy of one script command with equality over all its fields, so whole scripts can be compared
// in one check.
struct Command {
    int64_t frame;
    std::string verb;
    std::vector<std::string> args;
    bool operator==(const Command&) const = default;
};

// Loading through the real player also proves that the recorded text is a valid script. A refusal
// is reported as a failure, but the function still returns whatever commands the player holds.
std::vector<Command> Parse(const std::string& text) {
    ScriptPlayer p;
    std::string error;
    EXPECT_TRUE(p.LoadText(text, "recorded.txt", error)) << error << "\n" << text;
    std::vector<Command> out;
    for (const auto& c : p.commands())
        out.push_back({c.frame, c.verb, c.args});
    return out;
}

// A button, a drag source and slot, and a static joystick on one 1280x720 canvas.
class ScriptRecorderTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::UiSystem::Install();
        // Comes last because the widgets hang under the root that the base fixture provides.
        BuildScreen();
    }
    void TearDown() override {
        eng::UiSystem::Uninstall();
        UiFixture::TearDown();
        // Keys left held by a test must not reach the next one.
        eng::Input::Reset();
    }
    // Also called in the middle of a test after the world was cleared, so it zeroes the counts and
    // replaces the widget pointers.
    void BuildScreen() {
        clicks = drops = 0;
        go = eng::UiFactory::CreateButton(root, "Go", {0, 200}, {160, 80}, "Go");
        go->onClick.Add(this, [this] { ++clicks; });
        auto* item = eng::UiFactory::CreateImage(root, "Item", {-200, 0}, {80, 80});
        auto* slot = eng::UiFactory::CreateImage(root, "Slot", {300, 0}, {80, 80});
        auto* it = item->gameObject().AddComponent<eng::EventTrigger>();
        // The drag handlers stay empty because the item only has to answer to dragging; the slot
        // counts the drops.
        it->beginDrag.Add(this, [](eng::PointerEventData&) {});
        it->drag.Add(this, [](eng::PointerEventData&) {});
        slot->gameObject().AddComponent<eng::EventTrigger>()->drop.Add(
            this, [this](eng::PointerEventData&) { ++drops; });
        auto* area = eng::UiFactory::CreateImage(root, "Stick", {-500, -250}, {240, 240});
        // The ring's width of 160 gives the stick a radius of 80, which the pointer test relies
        // on.
        ring = eng::UiFactory::CreateImage(&area->gameObject(), "Ring", {0, 0}, {160, 160});
        auto* thumb = eng::UiFactory::CreateImage(&ring->gameObject(), "Thumb", {0, 0}, {60, 60});
        stick = area->gameObject().AddComponent<eng::Joystick>();
        stick->background = ring;
        stick->thumb = thumb;
        eng::World::Get().Step(0.016f);
    }
    // One program frame, as the program runs it.
    static void Frame(int64_t f, ScriptRecorder& rec, ScriptPlayer* player = nullptr) {
        // The recorder gets the frame number first, so that whatever the player or the world
        // causes is filed under this frame. It closes the frame after the step, once the UI has
        // answered the input.
        rec.BeginFrame(f);
        eng::Input::BeginFrame();
        if (player) player->Apply(f);
        eng::World::Get().Step(0.016f);
        rec.EndFrame();
    }
    void Frame(int64_t f) { Frame(f, recorder); }
    // The result is used without a check, so the path must name something on the screen.
    Vector2 CentreOf(const char* path) { return *eng::ScriptPointer::CentreOf(path); }

    ScriptRecorder recorder;
    eng::Button* go = nullptr;
    eng::Image* ring = nullptr;
    eng::Joystick* stick = nullptr;
    int clicks = 0, drops = 0;
};

// Sets input directly and moves the recorder's frame by hand, without stepping the world, so each
// expected line comes from one change.
TEST_F(ScriptRecorderTest, KeysAndJoystickChangesBecomeScriptLines) {
    recorder.Start();
    recorder.BeginFrame(2);
    eng::Input::SetKey(SDLK_RIGHT, true);
    recorder.BeginFrame(4);
    eng::Input::SetKey(SDLK_RIGHT, true); // already held: no change, no line
    eng::Input::SetKey(SDLK_j, true);
    eng::Input::SetKey(SDLK_KP_1, true); // "Keypad 1" cannot be written as one word
    recorder.RecordJoystick({0.1f, -1.0f / 3});
    recorder.BeginFrame(5);
    eng::Input::SetKey(SDLK_j, false);
    // The same axes as on frame 4, so no second joystick line is expected.
    recorder.RecordJoystick({0.1f, -1.0f / 3});
    recorder.BeginFrame(6);
    eng::AppLifecycle::Enter(eng::AppState::Background);
    recorder.BeginFrame(7);
    // A return to the centre is a change too, and gives a line of zeros.
    recorder.RecordJoystick({});
    eng::AppLifecycle::Enter(eng::AppState::Foreground);
    recorder.Stop();
    eng::Input::SetKey(SDLK_ESCAPE, true); // after Stop: not recorded

    // The frame passed here becomes the closing quit line.
    const std::string text = recorder.Text(9);
    // The key without a one-word name is kept as a comment, which the player skips, so it is
    // missing from the list below.
    EXPECT_NE(text.find("# 4 key down Keypad 1"), std::string::npos) << text;
    // Nine significant digits are enough to restore a float exactly, so 0.1f is written as
    // 0.100000001.
    const std::vector<Command> expected = {
        {2, "key", {"down", "Right"}},
        {4, "key", {"down", "J"}},
        {4, "joystick", {"0.100000001", "-0.333333343"}},
        {5, "key", {"up", "J"}},
        {6, "app", {"background"}},
        {7, "joystick", {"0", "0"}},
        {7, "app", {"foreground"}},
        {9, "quit", {}},
    };
    const auto got = Parse(text);
    EXPECT_EQ(got, expected) << text;
    // The numbers read back as the very floats the game saw.
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(std::stof(got[2].args[0]), 0.1f);
    EXPECT_EQ(std::stof(got[2].args[1]), -1.0f / 3);
}

// Records a scripted session, then plays that recording on a new screen and records it again. The
// first recording must equal the script command for command, and the second must equal the first
// as text.
TEST_F(ScriptRecorderTest, AScriptedSessionRecordsAsItselfAndReplaysTheSame) {
    const std::string session = "1 key down Right\n"
                                "2 tap Canvas/Go\n"
                                "4 press Canvas/Go\n"
                                "7 release Canvas/Go\n"
                                "9 drag Canvas/Item Canvas/Slot\n"
                                "30 joystick 0.5 -0.25\n"
                                "35 key up Right\n"
                                "36 joystick 0 0\n"
                                "40 quit\n";
    auto play = [&](const std::string& script) {
        ScriptPlayer player;
        std::string error;
        EXPECT_TRUE(player.LoadText(script, "session.txt", error)) << error;
        // Each run has its own recorder; the fixture's recorder takes no part in this test.
        ScriptRecorder rec;
        rec.Start();
        // Apply's result is ignored, so this bound ends the run, on the same frame as the quit
        // line.
        for (int64_t f = 1; f <= 40; ++f)
            Frame(f, rec, &player);
        rec.Stop();
        return rec.Text(40);
    };
    const std::string first = play(session);
    // One click comes from the tap and one from the press and release three frames apart.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(drops, 1);
    // For this to hold, the pointer events must be folded back into a single tap line and a single
    // drag line.
    EXPECT_EQ(Parse(first), Parse(session)) << first;

    eng::World::Get().Clear();
    eng::Input::Reset();
    eng::EventSystem::Get().Reset();
    // The old canvas went with the cleared world, so root has to point at a new one before the
    // screen is built. The counts start from 0 again, so those below belong to the replay alone.
    root = &eng::UiFactory::CreateCanvas()->gameObject();
    BuildScreen();
    const std::string second = play(first);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(second, first);
}

// Feeds raw mouse and touch events and expects object paths or joystick axes in the script, not
// screen positions.
TEST_F(ScriptRecorderTest, PointersAreNamedByAPathThatReachesTheSameHandlers) {
    recorder.Start();
    // A real click near the button's corner, on its label's side: written as its path.
    const Vector2 corner = CentreOf("Canvas/Go") + Vector2{70, 30};
    // The button reaches 80 by 40 from its centre, so an offset of (70, 30) is still inside. Down
    // and up are fed before the same frame, which makes them one tap line.
    eng::Input::FeedPointer(eng::PointerChange::Kind::Down, eng::Input::kMousePointerId, corner);
    eng::Input::FeedPointer(eng::PointerChange::Kind::Up, eng::Input::kMousePointerId, corner);
    Frame(3);
    EXPECT_EQ(clicks, 1);
    // A finger on the stick is its axes, not presses: 40 px right of a radius of 80.
    const Vector2 centre = CentreOf("Canvas/Stick/Ring");
    eng::Input::FeedPointer(eng::PointerChange::Kind::Down, 0, centre + Vector2{40, 0});
    Frame(6);
    // The finger has not moved, so this frame must add no line.
    Frame(7);
    eng::Input::FeedPointer(eng::PointerChange::Kind::Up, 0, centre + Vector2{40, 0});
    // Lifting the finger brings the axes back to zero, which is the joystick line on frame 9.
    Frame(9);
    // Pressed on bare canvas, released on the button: no click, and the replay presses
    // where nothing answers either (the canvas's own centre).
    eng::Input::FeedPointer(eng::PointerChange::Kind::Down, eng::Input::kMousePointerId, {1200, 700});
    Frame(11);
    eng::Input::FeedPointer(eng::PointerChange::Kind::Up, eng::Input::kMousePointerId, corner);
    Frame(12);
    recorder.Stop();
    EXPECT_EQ(clicks, 1);

    // The last press and release fall on different frames, so they stay two lines instead of a
    // tap. The quit line shares frame 12 because that is the frame given to Text.
    const std::vector<Command> expected = {
        {3, "tap", {"Canvas/Go"}}, {6, "joystick", {"0.5", "0"}},  {9, "joystick", {"0", "0"}},
        {11, "press", {"Canvas"}}, {12, "release", {"Canvas/Go"}}, {12, "quit", {}},
    };
    EXPECT_EQ(Parse(recorder.Text(12)), expected) << recorder.Text(12);
}

TEST(ScriptRecorderPaths, ReplayPathSkipsNamesTheScriptCannotHold) {
    eng::World::Get().Clear();
    // There is no fixture here, so the test sets the screen size itself and must undo that and
    // clear the world at its end.
    eng::Canvas::SetScreenSizeOverride({1280, 720});
    auto* root = &eng::UiFactory::CreateCanvas()->gameObject();
    auto* spaced = eng::UiFactory::CreateButton(root, "Play Button", {400, -200}, {160, 80}, "Play");
    auto* plain = eng::UiFactory::CreateButton(root, "Menu", {0, 200}, {160, 80}, "Menu");
    // For a plain name both functions give the same path; they are told apart by the name with a
    // blank.
    EXPECT_EQ(ScriptRecorder::PathOf(plain->gameObject()), "Canvas/Menu");
    EXPECT_EQ(ScriptRecorder::ReplayPath(&plain->gameObject()), "Canvas/Menu");
    EXPECT_EQ(ScriptRecorder::ReplayPath(&spaced->gameObject()), std::nullopt)
        << "a path with a blank would split into two words";
    eng::World::Get().Clear();
    eng::Canvas::SetScreenSizeOverride({});
    eng::Resources::ClearCache();
}

} // namespace
