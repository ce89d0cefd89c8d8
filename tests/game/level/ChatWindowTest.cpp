/*
 * Drives a dialogue window from a chat document to the end of a conversation. Each test but the
 * last goes through MakeWindow, which puts a chat.xml in place before the component is added,
 * because the dialogues are read at that moment. Show then picks a dialogue by id, taps or keys
 * step through its pages, and an input on the last page closes it and raises the completion event
 * counted in `completed`. Page text goes through FormatPage, which turns the document's short
 * marks into rich-text tags. The last test leaves the shipped document in place and checks it
 * against the boss prefabs.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/level/ChatWindow.h"
#include "tests/game/level/ChallengeFixture.h"

namespace {

class ChatWindowTest : public ChallengeFixture {
protected:
    // A window on its own object, its text on a child; the chat document comes first.
    ChatWindow* MakeWindow(const std::string& chatXml) {
        resources_.Write("xml/chat.xml", chatXml);
        eng::SceneObject* o = world().CreateObject("ChatWindow");
        text = world().CreateObject("Text", o)->AddComponent<eng::Text>();
        text->text = "idle";
        // The dialogues can be looked up as soon as this returns, without a frame. The repeated-id
        // test reads the log and dialogueDict straight after, so a chat.xml written later than
        // this would come too late.
        window = o->AddComponent<ChatWindow>();
        window->text_content = text;
        // The handler adds to a counter of the fixture, so a test can tell one completion from
        // two, which a flag could not.
        window->EventChatCompleteHandle.Add(this, [this] { ++completed; });
        return window;
    }

    ChatWindow* window = nullptr;
    eng::Text* text = nullptr;
    int completed = 0;
};

// In a raw string the \n of dialogue 8 is a backslash and a letter n, not a line break; the window
// has to turn the pair into one. Dialogue 7 has three pages for the paging tests, dialogue 8 a
// single page that one tap closes.
constexpr const char* kThreePages = R"(<Infos>
  <Info id="7"><content t="one"/><content t="two"/><content t="three"/></Info>
  <Info id="8"><content t="%Boss* is here\nGo"/></Info>
</Infos>)";

// Showing the dialogue already puts up page one, so three pages take two taps to turn and a third
// to close: one, two, three, closed.
TEST_F(ChatWindowTest, ThreePagesNeedThreeTapsAndTheLastClosesOnce) {
    MakeWindow(kThreePages);
    window->Show(7);
    Frames(1);
    EXPECT_TRUE(window->isChat);
    EXPECT_EQ(text->text, "one");
    Tap();
    EXPECT_EQ(text->text, "two");
    Tap();
    EXPECT_EQ(text->text, "three");
    // Reaching the last page does not complete the dialogue; the tap that dismisses that page
    // does.
    EXPECT_EQ(completed, 0);
    Tap();
    EXPECT_FALSE(window->isChat);
    EXPECT_EQ(completed, 1);
    Tap();
    EXPECT_EQ(completed, 1) << "a closed dialogue raises nothing more";
    const std::string e = Events();
    // Four taps in all must leave one open and one close record; a second close would mean the tap
    // after the end still reached the dialogue.
    EXPECT_EQ(Count(e, "\"event\":\"chat\",\"id\":7,\"state\":\"open\""), 1);
    EXPECT_EQ(Count(e, "\"event\":\"chat\",\"id\":7,\"state\":\"close\""), 1);
}

// The attack and confirm keys and the controller's attack button turn pages as a tap does,
// and the hint names what the player used last.
TEST_F(ChatWindowTest, KeysAndTheControllerTurnPagesAndTheHintSaysSo) {
    MakeWindow(kThreePages);
    window->_hint = world().CreateObject("Hint", &window->gameObject())->AddComponent<eng::Text>();
    // A whole press: the key is down for one step and up for the next. Without the release step
    // the key would still be held when the next press begins, and the window might not see a new
    // one. BeginFrame comes before each change so that the change belongs to the step after it.
    auto press = [this](SDL_Keycode key) {
        eng::Input::BeginFrame();
        eng::Input::SetKey(key, true);
        world().Step(1.0f / 60);
        eng::Input::BeginFrame();
        eng::Input::SetKey(key, false);
        world().Step(1.0f / 60);
    };
    Tap(); // the last device: the mouse
    window->Show(7);
    Frames(1);
    EXPECT_EQ(window->_hint->text, "click to go on");
    press(SDLK_j);
    EXPECT_EQ(text->text, "two");
    EXPECT_EQ(window->_hint->text, "press J to go on");
    press(SDLK_RETURN);
    EXPECT_EQ(text->text, "three");
    eng::Input::BeginFrame();
    // Page three is showing by now, after J and Return turned one page each, so the controller's
    // button closes the dialogue instead of turning a page.
    eng::Input::SetControllerButton("Attack", true);
    world().Step(1.0f / 60);
    eng::Input::BeginFrame();
    eng::Input::SetControllerButton("Attack", false);
    EXPECT_FALSE(window->isChat);
    EXPECT_EQ(completed, 1);
    // The dialogue is closed, so a further key must leave the count at 1, as a further tap does.
    press(SDLK_SPACE);
    EXPECT_EQ(completed, 1);
}

TEST_F(ChatWindowTest, TheWindowComesInForTheDialogueAndGoesAwayAfterIt) {
    MakeWindow(kThreePages);
    eng::SceneObject* panel = world().CreateObject("Panel", &window->gameObject());
    // The panel rests at -170, out of its shown place, and the tween's end value brings it to 150.
    // The checks below expect both ends exactly, so closing has to run the move back to where it
    // began.
    panel->transform().localPosition = {0, -170, 0};
    auto* tween = panel->AddComponent<eng::TweenAnimation>();
    tween->animationType = eng::TweenAnimation::Kind::LocalMove;
    tween->endValue = {0, 150, 0};
    tween->duration = 0.3f;
    // The window alone decides when the panel moves, so the tween must not start by itself. It
    // must also outlive its first run, since the same tween carries the panel back when the
    // dialogue closes.
    tween->autoPlay = false;
    tween->autoKill = false;
    window->_tween = tween;
    eng::SceneObject* blocker = world().CreateObject("Blocker", &window->gameObject());
    // Starts inactive, so finding it active after Show proves that the window switched it on.
    blocker->SetActive(false);
    window->_blocker = blocker;
    Frames(1);
    window->Show(8);
    // Thirty frames of 1/60 s are 0.5 s, enough for the 0.3 s move to finish.
    Frames(30);
    EXPECT_FLOAT_EQ(panel->transform().localPosition.y, 150);
    EXPECT_TRUE(blocker->activeSelf());
    // Dialogue 8 has one page, so this single tap closes it and starts the way back.
    Tap();
    Frames(30);
    EXPECT_FLOAT_EQ(panel->transform().localPosition.y, -170);
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_EQ(completed, 1);
}

TEST_F(ChatWindowTest, TapsWhileNoDialogueIsOpenDoNothing) {
    MakeWindow(kThreePages);
    Tap();
    Tap();
    EXPECT_FALSE(window->isChat);
    // Taps made before any dialogue must not be saved up: an index moved on here would no longer
    // stand at the first page.
    EXPECT_EQ(window->content_index, 0);
    EXPECT_EQ(text->text, "idle");
    EXPECT_EQ(completed, 0);
}

// Follows one page from the document to the drawn runs. The mark % opens red at size 25 and *
// closes it, so "%Boss*" becomes a coloured run and the rest of the page a plain one.
TEST_F(ChatWindowTest, TheMarkupShowsBossInRedAtSize25AndGoOnANewLine) {
    MakeWindow(kThreePages);
    window->Show(8);
    EXPECT_EQ(text->text, "<color=red><size=25>Boss</size></color> is here\nGo");
    // The base size of 30 differs from the tag's 25, so the two runs show both that the tag takes
    // effect and that it ends at its closing tag.
    const auto runs = eng::RichText::Parse(text->text, eng::Color::White(), 30);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "Boss");
    EXPECT_TRUE(runs[0].colored);
    EXPECT_EQ(runs[0].color, *eng::RichText::ParseColor("red"));
    EXPECT_EQ(runs[0].size, 25);
    EXPECT_EQ(runs[1].text, " is here\nGo");
    EXPECT_FALSE(runs[1].colored);
    EXPECT_EQ(runs[1].size, 30);
}

TEST_F(ChatWindowTest, MarkupTable) {
    struct Case {
        const char* page;
        const char* shown;
    };
    // The marks % and # open red and green, and * closes either. A backslash followed by n becomes
    // a line break, while one followed by another letter stays, as in back\slash. FormatPage is
    // static, so no window is needed.
    const Case cases[] = {
        {"plain", "plain"},
        {"#ok*", "<color=green><size=25>ok</size></color>"},
        {"a\\nb\\nc", "a\nb\nc"},
        {"%x* and #y*", "<color=red><size=25>x</size></color> and <color=green><size=25>y</size></color>"},
        {"back\\slash", "back\\slash"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChatWindow::FormatPage(c.page), c.shown) << c.page;
}

// Loading stops at the second id 1: dialogues 1 and 2 are kept, 1 still has its first page "a",
// and 3 is never reached. Looking up an id that was not loaded gives an empty list.
TEST_F(ChatWindowTest, ARepeatedIdIsAnErrorAndTheDialoguesAfterItAreNotLoaded) {
    MakeWindow(R"(<Infos>
      <Info id="1"><content t="a"/></Info>
      <Info id="2"><content t="b"/></Info>
      <Info id="1"><content t="again"/></Info>
      <Info id="3"><content t="c"/></Info>
    </Infos>)");
    EXPECT_TRUE(Logged("repeated"));
    EXPECT_EQ(window->dialogueDict.size(), 2u);
    EXPECT_EQ(window->GetDialogueContent(1), std::vector<std::string>{"a"});
    EXPECT_TRUE(window->GetDialogueContent(3).empty());
}

// Position counts, not the name: key="12" comes before id="99", so the dialogue is filed under 12.
// Pages follow the same rule, so "p1" is taken and "x" is ignored.
TEST_F(ChatWindowTest, TheFirstAttributeIsTheIdWhateverItsName) {
    MakeWindow(
        R"(<Infos><Info key="12" id="99"><content first="p1" second="x"/><content z="p2"/></Info></Infos>)");
    EXPECT_EQ(window->GetDialogueContent(12), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_TRUE(window->GetDialogueContent(99).empty());
}

// Completion is raised inside Show itself when the id is unknown, so whoever waits for the
// dialogue to end is not left waiting. The window never opens and its text is untouched.
TEST_F(ChatWindowTest, AnAbsentDialogueLetsTheSpeakerGoAtOnce) {
    MakeWindow(kThreePages);
    window->Show(404);
    EXPECT_FALSE(window->isChat);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(text->text, "idle");
}

TEST_F(ChatWindowTest, EveryVisitingBossHasItsDialogueInTheShippedDocument) {
    eng::SceneObject* o = world().CreateObject("ChatWindow");
    // Made by hand because MakeWindow would put a test's chat.xml in place of the shipped one. It
    // has no text object, which is enough as long as dialogues are looked up and not shown.
    auto* shipped = o->AddComponent<ChatWindow>();
    for (const char* name : {"Challenge2001", "Challenge2002", "Challenge2003", "Challenge2004"}) {
        auto prefab = eng::Resources::Load<eng::Prefab>(std::string("Prefabs/Enemies/") + name);
        ASSERT_TRUE(prefab) << name;
        std::string isChallenge, chatId;
        // Reads the field values as the prefab stores them, as strings, without creating the
        // enemy. The components of the prefab's root object are searched, not those of its
        // children.
        for (const auto& c : prefab->root.components)
            if (c.type == "ACTEnemy")
                for (const auto& [field, value] : c.fields) {
                    if (field == "isChallenge") isChallenge = value;
                    // The boss's enemyId is also the id of its dialogue, so changing one without
                    // the other leaves the boss with nothing to say.
                    if (field == "enemyId") chatId = value;
                }
        EXPECT_EQ(isChallenge, "1") << name;
        // Has to stop the test here, because std::stoi throws on an empty string.
        ASSERT_FALSE(chatId.empty()) << name;
        EXPECT_GE(shipped->GetDialogueContent(std::stoi(chatId)).size(), 1u) << name;
    }
}

} // namespace
