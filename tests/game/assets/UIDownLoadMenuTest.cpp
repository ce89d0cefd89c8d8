/*
 * Steps the download screen frame by frame and reads its texts, bar, tip and dialog. The fixture
 * builds a small world in temporary folders: a bare start menu, three tips and an empty manifest,
 * then the manager, then the screen. Requests that are half done or finished come from a local
 * server, so the progress shown is a known number. Most checks follow a Frames call, because the
 * screen picks up changes as frames run; timed checks count frames at sixty to the second.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/RunFlags.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Storage.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "engine/render/PictureStore.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/web/Web.h"
#include "game/assets/AssetsManager.h"
#include "game/assets/UIDownLoadMenu.h"
#include "game/common/GameSetting.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"
#include "tests/engine/bundle/AssetTestSupport.h"
#include "tests/engine/web/LoopbackServer.h"
#include "tests/game/assets/StartMenuSteps.h"

namespace {

using State = AssetsManager::State;

const std::vector<std::string> kTips = {"Juggle them.", "Dodge out.", "Smash barrels."};

// The screen against a manager that does not run on its own: each test sets the
// manager's state and requests and reads what the screen shows.
class UIDownLoadMenuTest : public WorldFixture {
protected:
    // The order matters: the old roots are saved before InstallScenesFrom replaces them, and the
    // build list is written before that call loads it. The screen comes last, so that the manager
    // it subscribes to already exists.
    void SetUp() override {
        WorldFixture::SetUp();
        saved_ = eng::Resources::Roots();
        WriteBareStartMenu(res_);
        std::string tips = "<Infos>";
        for (const std::string& t : kTips)
            tips += "<Info tip=\"" + t + "\"/>";
        res_.Write("xml/Tips.xml", tips + "</Infos>");
        // Lists no bundles, so a run of the manager has nothing to download; tests that need
        // counts set them through Lists.
        res_.Write("xml/AssetBundles.xml", "<Infos/>");
        ASSERT_TRUE(InstallScenesFrom(res_));
        eng::Storage::SetPersistentDataPath(cache_.path());
        // A fixed seed makes the choice of tips the same on each run.
        eng::Random::Seed(11);

        manager = world().CreateObject("AssetsManager")->AddComponent<AssetsManager>();
        // Disabled before a frame has run, so a state written by a test stays until the screen has
        // been checked.
        manager->SetEnabled(false);
        BuildScreen();
    }
    void TearDown() override {
        // The run flags outlive the fixture, so one left set would change the tests that follow.
        eng::RunFlags::offline = false;
        eng::RunFlags::quitRequested = false;
        eng::SceneManager::Reset();
        eng::Resources::ClearCache();
        eng::Resources::SetRoots(saved_);
        GameSetting::ResetToDefaults();
        WorldFixture::TearDown();
    }
    // Creates the widgets and wires them to the screen by hand. No frame runs in between, so the
    // screen's first frame finds its fields set. It may be called again once the old screen is
    // destroyed: screen, bar and dialog then point at the new objects.
    void BuildScreen() {
        eng::Canvas* canvas = eng::UiFactory::CreateCanvas();
        eng::SceneObject* root = &canvas->gameObject();
        screen = root->AddComponent<UIDownLoadMenu>();
        screen->packCountText = eng::UiFactory::CreateText(root, "PackCount", {0, 0}, {400, 40}, "");
        screen->progressText = eng::UiFactory::CreateText(root, "Percent", {0, 0}, {200, 40}, "");
        screen->text_tip = eng::UiFactory::CreateText(root, "Tip", {0, 0}, {800, 40}, "");
        bar = eng::UiFactory::CreateImage(root, "Bar", {0, 0}, {800, 30});
        bar->type = eng::ImageType::Filled;
        bar->fillAmount = 0;
        screen->progressBar = bar;
        dialog = eng::UiFactory::CreateRect(root, "Dialog", {0, 0}, {600, 300});
        dialog->SetActive(false);
        screen->dialogGameObj = dialog;
    }
    std::string PackCount() const { return screen->packCountText->text; }
    std::string Percent() const { return screen->progressText->text; }
    // Puts known text in both fields, so a check can tell "written by the screen" from "left
    // alone".
    void SetTexts(const std::string& pack, const std::string& percent) {
        screen->packCountText->text = pack;
        screen->progressText->text = percent;
    }
    // A download held after `of` bytes of 1000 have arrived.
    std::shared_ptr<eng::WebRequest> HeldRequest(const std::string& path, size_t of) {
        // The third field would cut the body short, and npos leaves it whole; the fourth stops
        // sending after `of` bytes until Release is called. With 420 of 1000 the progress stands
        // still at 0.42.
        server_.Set(path, LoopbackServer::Reply{200, std::string(1000, 'b'), std::string::npos, of});
        auto r = eng::WebRequest::Get(server_.Url(path));
        // Waits for the total as well as the bytes, since a share needs both.
        StepUntil([&] { return r->bytesDownloaded() == of && r->expectedBytes() == 1000; });
        return r;
    }
    std::shared_ptr<eng::WebRequest> DoneRequest() {
        server_.Set("/done", Bytes("all of it"));
        auto r = eng::WebRequest::Get(server_.Url("/done"));
        StepUntil([&] { return r->isDone(); });
        return r;
    }
    // Sets the numbers behind the counters; the entries are blank because only the list sizes
    // matter. The screen shows the size less what remains: Lists(3, 2, 5, 3) gives 3 - 2 = 1,
    // "packets:1/3", while downloading, and 5 - 3 = 2, "pack:2/5", while extracting.
    void Lists(int needing, int stillToDownload, int assets, int stillToLoad) {
        manager->needDownLoadAssetbundleList.assign(needing, AssetBundleInfo{});
        manager->needDownLoadCount = stillToDownload;
        manager->assetInfoList.assign(assets, AssetInfo{});
        manager->neewLoadCount = stillToLoad;
    }
    bool MenuOpened() const { return eng::SceneManager::GetActiveScene().id == GameSetting::level_mainMenu; }

    LoopbackServer server_;
    TempDir res_, cache_;
    std::vector<std::filesystem::path> saved_;
    AssetsManager* manager = nullptr;
    UIDownLoadMenu* screen = nullptr;
    eng::Image* bar = nullptr;
    eng::SceneObject* dialog = nullptr;
};

TEST_F(UIDownLoadMenuTest, StartsWithEmptyCountersAndATipFromTheDocument) {
    // BuildScreen creates these texts empty, so only other text put here shows that the first
    // frame clears them.
    SetTexts("editor text", "editor text");
    Frames(1);
    EXPECT_EQ(PackCount(), "");
    EXPECT_EQ(Percent(), "");
    EXPECT_EQ(screen->tipList, kTips);
    EXPECT_NE(std::find(kTips.begin(), kTips.end(), screen->text_tip->text), kTips.end());
    // One subscriber on each event shows that the screen has subscribed once; the test that
    // destroys the screen expects these counts back at 0.
    EXPECT_EQ(manager->OnDownLoadComplete.Count(), 1u);
    EXPECT_EQ(manager->OutLineNet.Count(), 1u);
    EXPECT_EQ(manager->loadStart.Count(), 1u);
    EXPECT_EQ(manager->OnChangeLoadWWW.Count(), 1u);
}

TEST_F(UIDownLoadMenuTest, ShowsWhatTheManagerIsDoingInEachState) {
    Frames(1);
    auto done = DoneRequest(); // first: the server answers one request at a time
    auto held = HeldRequest("/held", 420);
    struct Case {
        const char* what;
        State state;
        std::shared_ptr<eng::WebRequest> download, load;
        bool withBar;
        std::string pack, percent;
        float fill;
    };
    // Stands for "not touched": a case that expects it, or a fill of 0.25, says the frame must
    // leave that widget as it was.
    const std::string before = "before";
    // A finished request counts like no request: texts and bar stay as they were until the state
    // or the request changes. In the Load state a missing bar holds back the texts as well, and
    // LoadComplete writes the percentage text alone.
    const Case cases[] = {
        {"nothing yet", State::Start, nullptr, nullptr, true, before, before, 0.25f},
        {"the second of three downloads", State::DownLoad, held, nullptr, true, "packets:1/3", "42%", 0.42f},
        {"a download that has just ended", State::DownLoad, done, nullptr, true, before, before, 0.25f},
        {"between downloads", State::DownLoad, nullptr, nullptr, true, before, before, 0.25f},
        {"every download done", State::DownLoadComplete, nullptr, nullptr, true, "pack5/5", "complete!", 1},
        {"extracting the third asset", State::Load, nullptr, held, true, "Extracting\u2026\u2026    pack:2/5",
         "42%", 0.42f},
        {"extracting, no bar", State::Load, nullptr, held, false, before, before, 0.25f},
        {"a load that has just ended", State::Load, nullptr, done, true, before, before, 0.25f},
        {"everything loaded", State::LoadComplete, nullptr, nullptr, true, before, "Load complete!", 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lists(3, 2, 5, 3);
        manager->curState = c.state;
        manager->DownLoadWWW = c.download;
        manager->LoadWWW = c.load;
        screen->progressBar = c.withBar ? bar : nullptr;
        // Put back in each round, so a fill set by one case cannot pass for the result of the
        // next.
        bar->fillAmount = 0.25f;
        SetTexts(before, before);
        Frames(1);
        EXPECT_EQ(PackCount(), c.pack);
        EXPECT_EQ(Percent(), c.percent);
        EXPECT_FLOAT_EQ(bar->fillAmount, c.fill);
    }
    // Lets the held reply finish before the server is torn down with the fixture.
    server_.Release("/held");
}

TEST_F(UIDownLoadMenuTest, PercentagesDropTheFraction) {
    // Cut, not rounded: 0.075 is 7.5 percent and shows "7%", and 0.999 shows "99%", so "100%" is
    // kept for a progress of 1.
    const std::pair<float, const char*> cases[] = {{0, "0%"},     {0.005f, "0%"},  {0.075f, "7%"},
                                                   {0.5f, "50%"}, {0.999f, "99%"}, {1, "100%"}};
    for (auto [progress, text] : cases)
        EXPECT_EQ(UIDownLoadMenu::Percent(progress), text) << progress;
}

TEST_F(UIDownLoadMenuTest, TipsRotateEveryThreeSecondsAfterTheFirstSecond) {
    // The first frame starts the screen, and the times below are measured from it.
    Frames(1);
    const float shownAt = eng::Time::time();
    std::vector<float> changesAt;
    // A tip may come twice in a row, so count the draws by clearing the text each frame.
    screen->tipList = {"only"};
    // Eight seconds take in the draws at 1, 4 and 7 and end before the one due at 10, so the count
    // must be exactly three.
    for (int frame = 1; frame <= 60 * 8; ++frame) {
        screen->text_tip->text = "";
        Frames(1);
        if (screen->text_tip->text == "only") changesAt.push_back(eng::Time::time() - shownAt);
    }
    const float expected[] = {1, 4, 7};
    ASSERT_EQ(changesAt.size(), 3u);
    // A draw can land only on a frame, so the times may be off by up to one and a half frames.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(changesAt[i], expected[i], 1.5f / 60) << "draw " << i;
}

TEST_F(UIDownLoadMenuTest, TheDialogOpensOnlyWhenTheDownloadCannotGoOn) {
    struct Case {
        State state;
        bool offline;
        bool stopped; // the manager's last run ended with downloads left
        bool opens;
    };
    // In the DownLoad state either reason is enough, being offline or a stopped run. In the other
    // states being offline does not open the dialog.
    const Case cases[] = {
        {State::DownLoad, true, false, true}, {State::DownLoad, false, false, false},
        {State::DownLoad, false, true, true}, {State::DownLoad, true, true, true},
        {State::Start, true, false, false},   {State::DownLoadComplete, true, false, false},
        {State::Load, true, false, false},    {State::LoadComplete, true, false, false},
    };
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + (c.offline ? " offline" : " online") +
                     (c.stopped ? " stopped" : ""));
        // Each case gets a new manager, so a stopped run cannot carry over into the next case. The
        // frame lets the old one go before another is created.
        world().Destroy(&manager->gameObject());
        Frames(1);
        // One bundle that the empty cache does not hold, so a run that cannot download has
        // something left over.
        res_.Write("xml/AssetBundles.xml", R"(<Infos><bundle url="http://127.0.0.1:1/none" bundleName="none"
            version="1"><asset assetName="a"/></bundle></Infos>)");
        manager = world().CreateObject("AssetsManager")->AddComponent<AssetsManager>();
        manager->SetEnabled(false);
        if (c.stopped) {
            // The manager is disabled, so the test reads the manifest itself and runs Init as a
            // coroutine of the screen. Offline, one frame is enough for the run to end with the
            // bundle still to download.
            ASSERT_TRUE(manager->ReadManifest());
            eng::RunFlags::offline = true; // the quickest way to a stopped run
            screen->StartCoroutine(manager->Init());
            Frames(1);
            ASSERT_TRUE(manager->downloadStopped());
        }
        // Dialog, state and flag are set after the stopped run, which turns offline on and may
        // change the other two. Without this the online but stopped case would not be online.
        dialog->SetActive(false);
        manager->curState = c.state;
        eng::RunFlags::offline = c.offline;
        Frames(61); // checked once a second
        EXPECT_EQ(dialog->activeSelf(), c.opens);
    }
}

TEST_F(UIDownLoadMenuTest, TheDialogComesBackASecondAfterItIsClosedWhileStillOffline) {
    manager->curState = State::DownLoad;
    eng::RunFlags::offline = true;
    Frames(62);
    ASSERT_TRUE(dialog->activeSelf());
    dialog->SetActive(false);
    // Half a second is too short for the next check. The 31 frames after it make 61 since the
    // dialog was closed, just past a full second.
    Frames(30);
    EXPECT_FALSE(dialog->activeSelf());
    Frames(31);
    EXPECT_TRUE(dialog->activeSelf());
}

TEST_F(UIDownLoadMenuTest, RetryHidesTheDialogAndRunsTheManagerASecondLater) {
    Frames(1);
    screen->ShowDialog();
    ASSERT_TRUE(dialog->activeSelf());
    // Hides the dialog at once but only schedules the run.
    screen->ReLine();
    EXPECT_FALSE(dialog->activeSelf());
    // 58 frames fall short of the second; the 3 that follow make 61 and pass it.
    Frames(58);
    EXPECT_EQ(manager->curState, State::Start) << "not before the second is up";
    Frames(3);
    // Nothing is listed, so the run goes straight through loading to the start menu.
    EXPECT_EQ(manager->curState, State::Load);
    Frames(1);
    EXPECT_TRUE(MenuOpened());
}

TEST_F(UIDownLoadMenuTest, OpensTheStartMenuWhenEverythingIsLoadedAndLetsGoWhenDestroyed) {
    Frames(1);
    // The Ref turns false when the screen is destroyed, so the test can ask about it without using
    // `screen`, which dangles after the scene change.
    eng::Ref<UIDownLoadMenu> alive = screen;
    manager->OnDownLoadComplete.Raise();
    EXPECT_FALSE(MenuOpened()) << "the scene changes after the frame";
    Frames(1);
    EXPECT_TRUE(MenuOpened());
    // The screen left with its scene and unsubscribed; the manager stays for the run.
    EXPECT_FALSE(alive);
    // Confirms that the manager outlived the scene change before its events are read through the
    // old pointer.
    ASSERT_EQ(AssetsManager::share(), manager);
    // A subscription left behind would call into a destroyed screen the next time the event is
    // raised.
    EXPECT_EQ(manager->OnDownLoadComplete.Count(), 0u);
    EXPECT_EQ(manager->OutLineNet.Count(), 0u);
    EXPECT_EQ(manager->loadStart.Count(), 0u);
    EXPECT_EQ(manager->OnChangeLoadWWW.Count(), 0u);
}

TEST_F(UIDownLoadMenuTest, TheNextScreensBigPicturesAreMadeAndKeptWhileItWaits) {
    eng::PictureStore& store = eng::PictureStore::Get();
    const std::filesystem::path folder = cache_.path() / "pictures";
    // The name matters: the store's file for a picture is looked up by name and size.
    auto picture = [](const std::string& name) {
        return eng::Sprite::FromSvg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"180\">"
                                    "<rect width=\"320\" height=\"180\" fill=\"#204080\"/></svg>",
                                    name);
    };
    struct Case {
        const char* what;
        bool noRender;
        size_t kept;
    } cases[] = {{"drawn", false, 2}, {"not drawn", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from an empty folder, so a picture made by the case before cannot count for this
        // one.
        std::filesystem::remove_all(folder);
        store.SetFolder(folder);
        // Set before the new screen's first frame, when the pictures are made.
        eng::RunFlags::noRender = c.noRender;
        screen->aheadPictures = {picture("Sprites/Test/Backdrop"), picture("Sprites/Test/Title"),
                                 picture("Sprites/Test/Icon")};
        // Paired with aheadPictures by index. A size of {0, 0} means the size of the display,
        // which is why the file check below asks for the backdrop at the display's width and
        // height.
        screen->aheadSizes = {{0, 0}, {720, 300}, {40, 40}}; // the icon is too small to keep
        // The store's counter runs on across cases, so only the difference is compared: 2 of the 3
        // pictures when drawing, 0 when not.
        const uint64_t before = store.madeAhead();
        Frames(1);
        // Waits for the store's pending work, so that the count and the file are read when it is
        // done.
        store.Finish();
        EXPECT_EQ(store.madeAhead(), before + c.kept);
        EXPECT_EQ(std::filesystem::exists(
                      store.FileOf("Sprites/Test/Backdrop", eng::Display::width(), eng::Display::height())),
                  c.kept > 0);
        // Further frames must not make the same pictures again.
        Frames(2);
        store.Finish();
        EXPECT_EQ(store.madeAhead(), before + c.kept) << "once";
        // The next try starts from a fresh screen.
        world().Destroy(&screen->gameObject());
        Frames(1);
        BuildScreen();
    }
    // TearDown resets neither this flag nor the store's folder, so the test puts both back itself.
    eng::RunFlags::noRender = false;
    store.SetFolder({});
}

TEST_F(UIDownLoadMenuTest, QuitEndsTheRun) {
    EXPECT_FALSE(eng::RunFlags::quitRequested);
    // Only raises a flag, so the test process runs on; TearDown clears it.
    screen->QuitApp();
    EXPECT_TRUE(eng::RunFlags::quitRequested);
}

} // namespace
