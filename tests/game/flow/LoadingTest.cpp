/*
 * Checks the loading screen frame by frame: a bar that climbs one percent a frame toward the real
 * progress, a tip from a document, and a label with cycling dots. A test writes its tips, sets
 * GameSetting::NextSceneId and builds the screen; the first frame then starts the load. The next
 * scene takes over when the bar gets to 100, however early its load is done. Missing or malformed
 * tips do not stop the load, and an unknown scene number leaves the screen up.
 */
#include "game/flow/Loading.h"

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/ui/UiFactory.h"
#include "game/common/GameSetting.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

// A loading screen built in code over tiny scenes of the test's own, so that the next
// scene loads at once and only the bar decides when it shows.
class LoadingTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Turned off so that the small documents written below are used instead of the shipped
        // ones.
        UseShippedResources(false);
        // Three scenes share the Tiny file, whose one object, Arrived, is the sign that the next
        // scene is active. The loading scene itself is empty, so the sign cannot appear early.
        WriteResource("Scenes/BuildScenes.xml", R"(<Scenes first="Loading">
            <Scene id="0" name="Menu" file="Scenes/Tiny"/>
            <Scene id="1" name="Select" file="Scenes/Tiny"/>
            <Scene id="2" name="Loading" file="Scenes/Empty"/>
            <Scene id="3" name="Play" file="Scenes/Tiny"/></Scenes>)");
        WriteResource("Scenes/Tiny.xml", "<Scene><Object name=\"Arrived\"/></Scene>");
        WriteResource("Scenes/Empty.xml", "<Scene/>");
        ASSERT_TRUE(OpenScene("Loading"));
    }
    // The text goes into the root element as it is, so an empty string gives a valid document
    // without tips.
    void Tips(const std::string& infos) {
        WriteResource("xml/Tips.xml", "<?xml version=\"1.0\"?><Infos>" + infos + "</Infos>");
    }
    // The fields are filled after AddComponent, so the component can use them only from its first
    // frame on. The tests set the next scene and write the tips before that frame.
    Loading* MakeLoading() {
        auto* canvas = eng::UiFactory::CreateCanvas();
        auto* o = &canvas->gameObject();
        auto* l = o->AddComponent<Loading>();
        l->processBar = eng::UiFactory::CreateImage(o, "Bar", {0, 0}, {600, 20});
        l->processBar->type = eng::ImageType::Filled;
        l->loadingText = eng::UiFactory::CreateText(o, "LoadingText", {0, 40}, {300, 40}, "Loading");
        l->progressText = eng::UiFactory::CreateText(o, "Progress", {0, 80}, {300, 40}, "");
        l->text_tip = eng::UiFactory::CreateText(o, "Tip", {0, -80}, {800, 60}, "");
        return l;
    }
    bool Arrived() { return world().Find("Arrived") != nullptr; }
};

TEST_F(LoadingTest, AnInstantLoadStillClimbsOnePercentAFrameThenActivates) {
    Tips(R"(<Info tip="Dodge!"/>)");
    GameSetting::NextSceneId = 3;
    Loading* l = MakeLoading();
    // Kept across the change so that the last frame's text can be read.
    world().DontDestroyOnLoad(l->gameObject().root());
    eng::Ref<Loading> ref(l);
    std::vector<unsigned> shown;
    // The first frame starts the load; the real progress shows from the next one.
    for (int frame = 0; frame < 100; ++frame) {
        Frames(1);
        ASSERT_TRUE(ref);
        shown.push_back(ref->_nowprocess);
        EXPECT_FLOAT_EQ(ref->processBar->fillAmount, ref->_nowprocess / 100.0f);
        if (ref->_nowprocess == 57) {
            EXPECT_EQ(ref->progressText->text, "57%");
        }
        EXPECT_FALSE(Arrived()) << "the next scene waits for the bar, frame " << frame;
    }
    // Frame 0 shows 0 and frame 99 shows 99, so no value may be skipped or shown twice.
    for (unsigned i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], i) << "one percent a frame";
    // The frame after the first 100 takes the bar from 99 to 100, and the scene changes within it.
    Frames(1);
    EXPECT_EQ(l->progressText->text, "100%");
    EXPECT_FLOAT_EQ(l->processBar->fillAmount, 1.0f);
    EXPECT_TRUE(Arrived()) << "at 100 the loaded scene replaces the loading screen";
    EXPECT_EQ(eng::SceneManager::GetActiveScene().id, 3);
}

TEST_F(LoadingTest, TheShownProgressNeverPassesTheRealOne) {
    Tips(R"(<Info tip="Dodge!"/>)");
    GameSetting::NextSceneId = 1;
    Loading* l = MakeLoading();
    Frames(1);
    ASSERT_TRUE(l->async);
    // A slow load held at 0.3: the bar stops at 30.
    l->async->progress = 0.3f;
    l->toProcess = 0;
    for (int i = 0; i < 5; ++i) {
        // Written again before each frame, so that the screen sees 0.3 whatever the load itself
        // reports.
        l->async->progress = 0.3f;
        Frames(1);
    }
    // A progress of 0.3 gives a target of 30 percent, and the bar must not be above it.
    EXPECT_EQ(l->toProcess, 30u);
    EXPECT_LE(l->_nowprocess, 30u);
}

// `present` separates a missing document from one without tips; both must end with an empty list.
struct TipsCase {
    const char* name;
    bool present;
    const char* infos;
    size_t tips;
};

class LoadingTipsTest : public LoadingTest, public ::testing::WithParamInterface<TipsCase> {};

TEST_P(LoadingTipsTest, TheSceneLoadGoesOnWhateverTheTipsDocumentHolds) {
    const TipsCase& c = GetParam();
    if (c.present) Tips(c.infos);
    GameSetting::NextSceneId = 3;
    Loading* l = MakeLoading();
    Frames(1);
    EXPECT_EQ(l->tipList.size(), c.tips);
    // A missing and an empty document give the same log entry and leave the label blank.
    if (c.tips == 0) {
        EXPECT_TRUE(Logged("the tips document \"xml/Tips\" is missing or has no tip"));
        EXPECT_EQ(l->text_tip->text, "");
    } else {
        // Accepts whichever tip of the list is shown, so the test does not depend on the choice.
        bool known = false;
        for (const auto& t : l->tipList)
            known = known || t == l->text_tip->text;
        EXPECT_TRUE(known) << "shown: " << l->text_tip->text;
    }
    EXPECT_TRUE(l->async) << "a missing tip must not stop the load";
    // With the frame above this makes 106; the bar needs 101 to get to 100 and change the scene.
    Frames(105);
    EXPECT_TRUE(Arrived());
}

INSTANTIATE_TEST_SUITE_P(Documents, LoadingTipsTest,
                         ::testing::Values(TipsCase{"missing", false, "", 0}, TipsCase{"empty", true, "", 0},
                                           TipsCase{"one", true, R"(<Info tip="Dodge!"/>)", 1},
                                           TipsCase{"three", true,
                                                    R"(<Info tip="a"/><Info tip="b"/><Info tip="c"/>)", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingTest, MalformedTipsCountAsNone) {
    // The Info element is never closed, so the document does not parse; the load must start all
    // the same.
    WriteResource("xml/Tips.xml", "<Infos><Info tip=\"a\"></Infos>");
    GameSetting::NextSceneId = 3;
    Loading* l = MakeLoading();
    Frames(1);
    EXPECT_TRUE(l->tipList.empty());
    EXPECT_TRUE(l->async);
}

TEST_F(LoadingTest, TheLoadingTextCyclesOnceASecond) {
    Tips(R"(<Info tip="Dodge!"/>)");
    GameSetting::NextSceneId = 1;
    Loading* l = MakeLoading();
    l->async = nullptr;
    // Sampled half-way between the steps at 0.1, 0.3, 0.6 and 1.0 s (+0.1 for the next cycle).
    const std::pair<int, const char*> samples[] = {{3, "Loading"},     {12, "Loading."},   {27, "Loading.."},
                                                   {48, "Loading..."}, {63, "Loading..."}, {72, "Loading."}};
    int at = 0;
    for (auto [frame, text] : samples) {
        // Frame numbers count from the start, so each round runs only the difference: from 12 to
        // 27 that is 15 frames. At 60 frames a second, frame 27 is 0.45 s, half-way between the
        // steps at 0.3 and 0.6.
        Frames(frame - at);
        at = frame;
        EXPECT_EQ(l->loadingText->text, text) << "frame " << frame;
    }
}

TEST_F(LoadingTest, ANextSceneThatDoesNotExistLeavesTheLoadingScreen) {
    Tips(R"(<Info tip="Dodge!"/>)");
    // The scenes written in SetUp have the numbers 0 to 3, so there is nothing to load for 9.
    GameSetting::NextSceneId = 9;
    Loading* l = MakeLoading();
    // More than the 101 frames of a full climb, so a bar that ran without a load would have
    // finished by now.
    Frames(120);
    EXPECT_EQ(l->_nowprocess, 0u);
    EXPECT_EQ(l->progressText->text, "0%");
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name, "Loading");
    EXPECT_TRUE(Logged("no scene with build number 9"));
}

} // namespace
