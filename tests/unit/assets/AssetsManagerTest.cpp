/*
 * Runs AssetsManager through whole starts of the game against a local HTTP server, a temporary
 * cache folder and a small scene list. The bundles_ list feeds both sides: Serve puts a bundle on
 * the server, and Launch writes the manifest from the list and creates a new manager. RunToEnd
 * then steps frames until the start menu opens or the downloads go quiet, and the tests look at
 * the manager's state, the server's hit counts, the cache files and the log. Because the cache
 * outlives a manager, a second Launch in the same test behaves like a later start of the game.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "engine/core/EventLog.h"
#include "engine/core/Resources.h"
#include "engine/core/RunFlags.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Storage.h"
#include "engine/render/Sprite.h"
#include "engine/web/Web.h"
#include "game/assets/AssetsManager.h"
#include "game/flow/GameSetting.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"
#include "unit/assets/AssetTestSupport.h"
#include "unit/assets/LoopbackServer.h"

namespace {

namespace fs = std::filesystem;

// One bundle as the manifest lists it. The version is also the tag inside the served text assets,
// so a new version served again has different bytes.
struct BundleSpec {
    std::string name;
    std::string version;
    std::vector<std::string> assets;
};

// Resource roots, the streaming path, the scene manager and the run flags are global, so SetUp
// saves what it needs to and TearDown puts things back for the tests that follow.
class AssetsManagerTest : public WorldFixture {
public: // the case tables change the served bundles
    void SetUp() override {
        WorldFixture::SetUp();
        savedRoots_ = eng::Resources::Roots();
        savedStreaming_ = eng::Storage::StreamingAssetsPath();
        res_.Write("Scenes/BuildScenes.xml", R"(<Scenes first="StartMenu">
            <Scene id="0" name="StartMenu" file="Scenes/StartMenu"/></Scenes>)");
        res_.Write("Scenes/StartMenu.xml", R"(<Scene><Object name="MenuMarker"/></Scene>)");
        // The root has to point at the temporary folder before LoadBuildList, or the scene list
        // written above would not be the one read.
        eng::Resources::SetRoot(res_.path());
        ASSERT_TRUE(eng::SceneManager::LoadBuildList());
        eng::SceneManager::Install();
        eng::SceneManager::Reset();
        eng::Storage::SetPersistentDataPath(cache_.path());
        bundles_ = {{"streets", "1.0", {"street_a", "street_b"}},
                    {"tunes", "2", {"tune_a"}},
                    {"props", "7", {"crate"}}};
        for (const BundleSpec& b : bundles_)
            Serve(b);
    }
    // Cleans up here rather than in the tests, because a failed ASSERT leaves a test early with
    // the log still open or offline still set.
    void TearDown() override {
        eng::RunFlags::offline = false;
        eng::EventLog::Close();
        eng::SceneManager::Reset();
        eng::Resources::SetRoots(savedRoots_);
        eng::Storage::SetStreamingAssetsPath(savedStreaming_);
        GameSetting::ResetToDefaults();
        WorldFixture::TearDown();
    }

    void Serve(const BundleSpec& b) { server_.Set("/" + b.name, TextBundle(b.name, b.assets, b.version)); }
    // The manifest may deliberately differ from what the server holds: changing bundles_ without
    // calling Serve alters only this file. Values are inserted without XML escaping, so names must
    // not contain quotes or angle brackets.
    void WriteManifest() {
        std::string xml = "<Infos>";
        for (const BundleSpec& b : bundles_) {
            xml += "<bundle url=\"" + server_.Url("/" + b.name) + "\" bundleName=\"" + b.name +
                   "\" version=\"" + b.version + "\" size=\"1 KB\">";
            for (const std::string& a : b.assets)
                xml += "<asset assetName=\"" + a + "\"/>";
            xml += "</bundle>";
        }
        res_.Write("xml/AssetBundles.xml", xml + "</Infos>");
    }
    // A fresh manager, as on a new start of the game.
    AssetsManager* Launch(AssetsManager::SeverType from = AssetsManager::SeverType::Vask) {
        // The previous manager goes first, and the frame after it lets the destruction take effect
        // before a new one is created.
        if (manager_) world().Destroy(&manager_->gameObject());
        Frames(1);
        // Without the reset, a start menu opened by the previous launch would still be the active
        // scene and Loaded() would be true at once.
        eng::SceneManager::Reset();
        WriteManifest();
        eng::SceneObject* o = world().CreateObject("AssetsManager");
        manager_ = o->AddComponent<AssetsManager>();
        // No frame runs between AddComponent and the return, so the server type and any handlers a
        // test adds are in place before the manager's first step.
        manager_->severType = from;
        // The counter is not reset by Launch, so it adds up over the launches of one test.
        manager_->OnDownLoadComplete.Add(this, [this] { ++completions_; });
        return manager_;
    }
    bool Loaded() const { return AtStartMenu(); }
    void RunToEnd() { RunToStartMenuOrIdle(); }
    std::string Marker(const std::string& bundle) const {
        auto text = eng::Storage::ReadFile(cache_.path() / bundle);
        return text ? *text : "<none>";
    }
    int Downloads() const { return server_.TotalHits(); }

    LoopbackServer server_;
    // res_ plays the installed resources, with scenes and manifest, and cache_ plays the player's
    // persistent data folder.
    TempDir res_, cache_;
    std::vector<BundleSpec> bundles_;
    // Not owned here: the manager belongs to its scene object and goes when that is destroyed.
    AssetsManager* manager_ = nullptr;
    int completions_ = 0;
    std::vector<fs::path> savedRoots_;
    fs::path savedStreaming_;
};

TEST_F(AssetsManagerTest, FirstRunDownloadsEveryBundleThenLoadsTheStartMenu) {
    const fs::path events = cache_.path() / "events.jsonl";
    ASSERT_TRUE(eng::EventLog::Open(events.string()));
    AssetsManager* m = Launch();
    EXPECT_EQ(AssetsManager::share(), m);
    std::vector<std::string> loadUrls;
    m->OnChangeLoadWWW.Add(this,
                           [&](const std::shared_ptr<eng::WebRequest>& r) { loadUrls.push_back(r->url()); });
    std::vector<int> counts;
    int framesWithADownload = 0;
    // The condition is evaluated before each frame, so it also serves as an observer. A count is
    // stored only when it changes, which makes 0, 1, 2, 3 proof that no step was skipped or taken
    // back.
    StepUntil([&] {
        if (counts.empty() || counts.back() != m->CompletePackCount())
            counts.push_back(m->CompletePackCount());
        if (auto r = m->GetDownLoadWWW()) {
            ++framesWithADownload;
            EXPECT_GE(r->progress(), 0);
            EXPECT_LE(r->progress(), 1);
        }
        return Loaded();
    });
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(m->curState, AssetsManager::State::LoadComplete);
    EXPECT_EQ(m->needDownLoadCount, 0);
    // Counts assets, not bundles: two from streets and one each from tunes and props.
    EXPECT_EQ(m->CompleteLoadPackCount(), 4);
    EXPECT_EQ(completions_, 1);
    EXPECT_GT(framesWithADownload, 0) << "the screen can watch each download";
    EXPECT_FALSE(m->GetDownLoadWWW()) << "released once done";
    ASSERT_EQ(loadUrls.size(), 4u) << "one load request per asset";
    // Index 1 is street_b, the second asset of the first bundle, so the same cached file is
    // requested once per asset.
    EXPECT_EQ(loadUrls[1], "file://" + (cache_.path() / "streets.assetbundle").string());
    EXPECT_EQ(loadUrls[3], "file://" + (cache_.path() / "props.assetbundle").string());
    for (const BundleSpec& b : bundles_) {
        EXPECT_EQ(Marker(b.name), b.version + "\n");
        EXPECT_EQ(server_.Hits("/" + b.name), 1);
        auto cached = eng::Storage::ReadFile(cache_.path() / (b.name + ".assetbundle"));
        // Builds the bundle a second time for the comparison, which works only while BundleWriter
        // gives identical bytes for identical input.
        auto served = TextBundle(b.name, b.assets, b.version);
        ASSERT_TRUE(cached);
        EXPECT_EQ(Bytes(*cached), served) << "cached exactly as downloaded";
    }
    auto crate = m->GetAssetByName<eng::RawAsset>("crate");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->text(), "crate 7");
    EXPECT_FALSE(m->GetAssetByName("nothing"));
    EXPECT_TRUE(eng::World::Get().Find("AssetsManager")) << "the manager survives the scene load";
    // Closed before reading, so that the file is complete.
    eng::EventLog::Close();
    auto log = eng::Storage::ReadFile(events);
    ASSERT_TRUE(log);
    EXPECT_NE(log->find(R"("event":"download","bundle":"tunes","state":"done")"), std::string::npos) << *log;
}

TEST_F(AssetsManagerTest, LaterStartsFetchOnlyWhatChanged) {
    struct Case {
        const char* what;
        std::function<void(AssetsManagerTest&)> change;
        std::set<std::string> fetched;
    };
    // A marker is compared for equality, not for order: "1.00" against "1.0" and the older "6"
    // against "7" both cause a fetch. Those two cases change only the manifest, as the markers
    // checked at the end come from there. Losing either the marker or the bundle file is also
    // enough to fetch again.
    const Case cases[] = {
        {"nothing changed", [](AssetsManagerTest&) {}, {}},
        {"a new version",
         [](AssetsManagerTest& t) {
             t.bundles_[1].version = "3";
             t.Serve(t.bundles_[1]);
         },
         {"tunes"}},
        {"a version that differs only in form",
         [](AssetsManagerTest& t) { t.bundles_[0].version = "1.00"; },
         {"streets"}},
        {"an older version", [](AssetsManagerTest& t) { t.bundles_[2].version = "6"; }, {"props"}},
        {"a deleted marker", [](AssetsManagerTest& t) { fs::remove(t.cache_.path() / "props"); }, {"props"}},
        {"a deleted bundle file",
         [](AssetsManagerTest& t) { fs::remove(t.cache_.path() / "tunes.assetbundle"); },
         {"tunes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the cache gives each case a full first run. Changes to bundles_ do carry over,
        // so tunes stays at version "3" after the second case, and the first launch simply caches
        // whatever is listed then.
        for (const fs::path& p : fs::directory_iterator(cache_.path()))
            fs::remove_all(p);
        Launch();
        RunToEnd();
        ASSERT_TRUE(Loaded());
        // The server's hit counts keep growing, so the second start is judged by the difference
        // from this snapshot.
        std::map<std::string, int> before;
        for (const BundleSpec& b : bundles_)
            before[b.name] = server_.Hits("/" + b.name);

        c.change(*this);
        AssetsManager* m = Launch();
        RunToEnd();
        ASSERT_TRUE(Loaded());
        std::set<std::string> fetched;
        for (const BundleSpec& b : bundles_)
            if (server_.Hits("/" + b.name) > before[b.name]) fetched.insert(b.name);
        EXPECT_EQ(fetched, c.fetched);
        // The list keeps its entries after the downloads finish, so its size still tells what this
        // start had to fetch.
        EXPECT_EQ(m->needDownLoadAssetbundleList.size(), c.fetched.size());
        for (const BundleSpec& b : bundles_)
            EXPECT_EQ(Marker(b.name), b.version + "\n");
    }
}

TEST_F(AssetsManagerTest, AFailedDownloadCachesNothingAndTheRetryFetchesIt) {
    struct Case {
        const char* what;
        LoopbackServer::Reply broken;
        const char* logged;
    };
    // The last reply is complete and has status 200, so only a look at the content can show that
    // it is no bundle.
    const Case cases[] = {
        {"server error", {500, "down for maintenance"}, "HTTP status 500"},
        {"cut-off body", {200, std::string(3000, 'q'), 700}, "cut off"},
        {"not a bundle", {200, "<html>captive portal</html>"}, "not an asset bundle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& p : fs::directory_iterator(cache_.path()))
            fs::remove_all(p);
        // Otherwise a message from the previous case could satisfy the checks below.
        logLines.clear();
        server_.Set("/tunes", c.broken);
        AssetsManager* m = Launch();
        // The start menu cannot open here, so this returns after more than 30 frames in a row
        // without a running request.
        RunToEnd();
        EXPECT_FALSE(Loaded());
        EXPECT_EQ(m->curState, AssetsManager::State::DownLoad);
        EXPECT_EQ(m->needDownLoadCount, 1);
        // The broken bundle is the middle one of three: streets and props are complete, and tunes
        // is still needed.
        EXPECT_EQ(m->CompletePackCount(), 2);
        EXPECT_EQ(Marker("tunes"), "<none>");
        EXPECT_FALSE(eng::Storage::Exists(cache_.path() / "tunes.assetbundle"));
        EXPECT_EQ(Marker("props"), "7\n") << "the bundles after it still came";
        EXPECT_TRUE(Logged("bundle \"tunes\"")) << "the log names the bundle";
        EXPECT_TRUE(Logged(c.logged));
        // Loading waits for the full set, so not even the two cached bundles have put anything in
        // the dictionary.
        EXPECT_TRUE(m->mAssetDict.empty());

        // The download screen's retry once the server is mended.
        Serve(bundles_[1]);
        const int before = Downloads();
        // The retry runs Init again on the same manager. The two good bundles are found in the
        // cache, so one request is enough.
        m->StartCoroutine(m->Init());
        RunToEnd();
        ASSERT_TRUE(Loaded());
        EXPECT_EQ(Downloads() - before, 1) << "only the missing bundle is fetched";
        EXPECT_EQ(Marker("tunes"), "2\n");
        EXPECT_EQ(m->curState, AssetsManager::State::LoadComplete);
    }
}

TEST_F(AssetsManagerTest, OfflineStartsLoadFromAFullCacheAndWaitOtherwise) {
    eng::RunFlags::offline = true;
    AssetsManager* m = Launch();
    RunToEnd();
    EXPECT_FALSE(Loaded());
    EXPECT_EQ(m->curState, AssetsManager::State::DownLoad);
    // With an empty cache the manager works out that three bundles are needed, but stays in
    // DownLoad without contacting the server.
    EXPECT_EQ(m->needDownLoadCount, 3);
    EXPECT_EQ(Downloads(), 0);
    EXPECT_TRUE(fs::is_empty(cache_.path()));

    eng::RunFlags::offline = false;
    Launch();
    RunToEnd();
    ASSERT_TRUE(Loaded());

    eng::RunFlags::offline = true;
    // Taken after the online run filled the cache, so the offline start must add nothing to it.
    const int before = Downloads();
    m = Launch();
    RunToEnd();
    EXPECT_TRUE(Loaded());
    EXPECT_EQ(Downloads(), before);
    EXPECT_EQ(m->curState, AssetsManager::State::LoadComplete);
    EXPECT_EQ(m->mAssetDict.size(), 4u);
}

TEST_F(AssetsManagerTest, NamesThatLeaveTheCacheFolderAreRejected) {
    struct Case {
        const char* bundle;
        const char* asset;
        const char* logged;
    };
    // A bundle name becomes a file name in the cache, so an empty name or one with a separator is
    // refused, and so is the asset name "..". The expected text shows that the log gives the
    // element, attribute and value at fault.
    const Case cases[] = {
        {"../outside", "a", "element \"bundle\", attribute \"bundleName\": \"../outside\""},
        {"sub/dir", "a", "attribute \"bundleName\": \"sub/dir\" holds a path separator"},
        {"back\\slash", "a", "attribute \"bundleName\""},
        {"", "a", "attribute \"bundleName\": \"\" is empty"},
        {"fine", "..", "element \"asset\", attribute \"assetName\": \"..\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        logLines.clear();
        // The valid bundle comes first on purpose: it must not be taken or requested when a later
        // entry is bad.
        bundles_ = {{"ok", "1", {"x"}}, {c.bundle, "1", {c.asset}}};
        AssetsManager* m = Launch();
        RunToEnd();
        EXPECT_TRUE(Logged("xml/AssetBundles"));
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_TRUE(m->assetbundleInfoList.empty()) << "nothing of a bad manifest is taken";
        EXPECT_EQ(m->curState, AssetsManager::State::Start);
        EXPECT_EQ(Downloads(), 0);
        EXPECT_FALSE(Loaded());
    }
    // Checked once after the loop, since the cache is not emptied between the cases and anything
    // written would still be there.
    EXPECT_TRUE(fs::is_empty(cache_.path()));
}

TEST_F(AssetsManagerTest, AnEmptyAssetListStillOpensTheStartMenu) {
    bundles_ = {{"empty", "1", {}}};
    Serve(bundles_[0]);
    AssetsManager* m = Launch();
    RunToEnd();
    EXPECT_TRUE(Loaded());
    // With no asset to load, the menu opens while the state is still Load, and the completion
    // event does not fire.
    EXPECT_EQ(m->curState, AssetsManager::State::Load);
    EXPECT_EQ(completions_, 0);
}

TEST_F(AssetsManagerTest, AssetsListedTwiceOrMissingStopTheLoading) {
    // Only the manifest changes; the server still has the bundle from SetUp. The first street_a is
    // loaded and the second one stops the run, which leaves one entry.
    bundles_ = {{"streets", "1.0", {"street_a", "street_a"}}};
    AssetsManager* m = Launch();
    RunToEnd();
    EXPECT_FALSE(Loaded());
    EXPECT_EQ(m->curState, AssetsManager::State::Load);
    EXPECT_TRUE(Logged("asset \"street_a\": the name is already loaded"));
    EXPECT_EQ(m->mAssetDict.size(), 1u);

    // The served props bundle holds only crate, so barrel exists in the manifest alone.
    bundles_ = {{"props", "7", {"crate", "barrel"}}};
    m = Launch();
    m->mAssetDict.clear();
    RunToEnd();
    EXPECT_FALSE(Loaded());
    EXPECT_TRUE(Logged("asset \"barrel\" is not in the bundle"));
}

TEST_F(AssetsManagerTest, ADamagedCacheFileStopsTheLoading) {
    Launch();
    RunToEnd();
    ASSERT_TRUE(Loaded());
    // Only the bundle file is overwritten. Its marker still matches the manifest, so the download
    // step accepts it and the damage shows up when the file is loaded.
    eng::Storage::WriteFileAtomic(cache_.path() / "tunes.assetbundle", "garbage");
    AssetsManager* m = Launch();
    m->mAssetDict.clear();
    RunToEnd();
    EXPECT_FALSE(Loaded());
    EXPECT_EQ(m->curState, AssetsManager::State::Load);
    EXPECT_TRUE(Logged("tunes.assetbundle: not an asset bundle"));
}

TEST_F(AssetsManagerTest, TheShippedManifestLoadsTheMapPicturesFromTheStreamingAssets) {
    std::vector<fs::path> roots = savedRoots_;
    // Launch is not used here, because it would write a test manifest into res_, the first root,
    // and hide the shipped one. The server type also stays at the component's default.
    roots.insert(roots.begin(), res_.path()); // the test's scene list, the shipped manifest
    eng::Resources::SetRoots(roots);
    eng::SceneObject* o = world().CreateObject("AssetsManager");
    manager_ = o->AddComponent<AssetsManager>();
    RunToEnd();
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(Downloads(), 0) << "Local takes the bundles from the streaming-assets folder";
    for (const char* name : {"map_street_01", "map_street_02", "map_street_03"}) {
        SCOPED_TRACE(name);
        auto sprite = manager_->GetAssetByName<eng::Sprite>(name);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->width, 855) << "laid every 853 pixels, a pixel of overlap at each side";
        EXPECT_EQ(sprite->height, 480);
        EXPECT_EQ(sprite->pixelsPerUnit, 100);
    }
    // The maps bundle is expected to be the first entry of the shipped manifest; putting another
    // one before it would compare the wrong version.
    EXPECT_EQ(Marker("maps"), manager_->assetbundleInfoList.front().version + "\n");
}

} // namespace
