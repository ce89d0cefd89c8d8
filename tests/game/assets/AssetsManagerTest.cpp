/*
 * Runs AssetsManager through whole starts of the game against a loopback HTTP server and a
 * temporary save folder, and checks what it fetches, stores, loads or refuses. bundles_ feeds both
 * sides: Serve puts a bundle on the server and Launch writes the manifest from the list, so a test
 * can make the two disagree. RunToEnd then steps the new manager until the start menu opens or the
 * start stops, and the checks read its state, the server's hit counts, the log and the cache. The
 * cache outlives a manager, so a second Launch acts as the next start of the game.
 */
#include <gtest/gtest.h>

#include <cerrno>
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
#include "game/common/GameSetting.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"
#include "tests/engine/bundle/AssetTestSupport.h"
#include "tests/engine/web/LoopbackServer.h"
#include "tests/game/assets/StartMenuSteps.h"

namespace {

namespace fs = std::filesystem;

// One bundle as both sides of a test see it. Serve puts the name, version and assets into the
// served archive; WriteManifest lists the same three and the size. Changing a spec without calling
// Serve changes only the manifest of the next Launch, because the server keeps its old body.
struct BundleSpec {
    std::string name;
    std::string version;
    std::vector<std::string> assets;
    // The stated size bounds the download: "1 KB" lets at most 66816 bytes through, as the test of
    // oversized downloads works out, so the small text bundles used here fit.
    std::string size = "1 KB";
};

// Holds what outlives a single start: the server with its hit counts, the cache folder and the
// bundle list. manager_ is replaced by each Launch, yet one test body may run several starts and
// cases on the same fixture, so hit counts are compared as differences and a case that needs a
// first run empties the cache itself.
class AssetsManagerTest : public WorldFixture {
public: // the case tables change the served bundles
    void SetUp() override {
        WorldFixture::SetUp();
        // The resource roots and the streaming-assets path are read before the scenes are
        // installed from res_, so that TearDown can put them back and a later test does not look
        // into this one's temporary folder.
        savedRoots_ = eng::Resources::Roots();
        savedStreaming_ = eng::Storage::StreamingAssetsPath();
        WriteBareStartMenu(res_);
        ASSERT_TRUE(InstallScenesFrom(res_));
        eng::Storage::SetPersistentDataPath(cache_.path());
        // Four assets in three bundles. tunes, which the failure cases break, has one bundle
        // before it and one after it, so a test can see both what becomes of work already done and
        // whether the later bundle is still tried.
        bundles_ = {{"streets", "1.0", {"street_a", "street_b"}},
                    {"tunes", "2", {"tune_a"}},
                    {"props", "7", {"crate"}}};
        for (const BundleSpec& b : bundles_)
            Serve(b);
    }
    void TearDown() override {
        // Cleared here as well as in the tests, since a failed ASSERT leaves a test body before
        // its own reset line runs.
        eng::RunFlags::offline = false;
        eng::EventLog::Close();
        eng::SceneManager::Reset();
        eng::Resources::SetRoots(savedRoots_);
        eng::Storage::SetStreamingAssetsPath(savedStreaming_);
        GameSetting::ResetToDefaults();
        WorldFixture::TearDown();
    }

    // The version goes into the content too: the asset crate of version 7 reads "crate 7", so a
    // test can tell which version it was given. Serving a name again replaces its earlier reply.
    void Serve(const BundleSpec& b) { server_.Set("/" + b.name, TextBundle(b.name, b.assets, b.version)); }
    // Writes the manifest from bundles_ as it stands now. The strings go into the attributes
    // unescaped, so a spec must not hold characters that XML reserves there, such as a double
    // quote or an ampersand.
    void WriteManifest() {
        std::string xml = "<Infos>";
        for (const BundleSpec& b : bundles_) {
            xml += "<bundle url=\"" + server_.Url("/" + b.name) + "\" bundleName=\"" + b.name +
                   "\" version=\"" + b.version + "\" size=\"" + b.size + "\">";
            for (const std::string& a : b.assets)
                xml += "<asset assetName=\"" + a + "\"/>";
            xml += "</bundle>";
        }
        res_.Write("xml/AssetBundles.xml", xml + "</Infos>");
    }
    // A fresh manager, as on a new start of the game.
    AssetsManager* Launch(AssetsManager::SeverType from = AssetsManager::SeverType::Vask) {
        // The manager survives scene loads, so resetting the scenes would not remove the one of
        // the previous start. It is destroyed and a frame is run before the next one is created,
        // which keeps two starts from overlapping.
        if (manager_) world().Destroy(&manager_->gameObject());
        Frames(1);
        eng::SceneManager::Reset();
        // Written before the component exists, so the new manager reads the specs as the test has
        // just changed them.
        WriteManifest();
        eng::SceneObject* o = world().CreateObject("AssetsManager");
        manager_ = o->AddComponent<AssetsManager>();
        // Source and listener are set right after the component is added, before another frame is
        // stepped, so the start already runs with them. completions_ is not reset here and
        // therefore adds up over the launches of one test.
        manager_->severType = from;
        manager_->OnDownLoadComplete.Add(this, [this] { ++completions_; });
        return manager_;
    }
    bool Loaded() const { return AtStartMenu(); }
    // Comes back both when the start menu has opened and when the start has stopped short of it,
    // so a caller has to check Loaded() afterwards.
    void RunToEnd() { RunToStartMenuOrIdle(); }
    std::string Marker(const std::string& bundle) const {
        auto text = eng::Storage::ReadFile(cache_.path() / bundle);
        return text ? *text : "<none>";
    }
    // Counts the requests for all paths since the fixture was built, not since the last Launch.
    // Tests with more than one start subtract an earlier reading.
    int Downloads() const { return server_.TotalHits(); }

    LoopbackServer server_;
    TempDir res_, cache_;
    std::vector<BundleSpec> bundles_;
    AssetsManager* manager_ = nullptr;
    int completions_ = 0;
    std::vector<fs::path> savedRoots_;
    fs::path savedStreaming_;
};

// Follows one start from an empty cache: three downloads, then one read per bundle, then the scene
// change. The counter and the running request are watched while frames are stepped, because their
// intermediate values are gone once the start has finished.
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
    StepUntil([&] {
        // A value is recorded only when it differs from the last one, so 0, 0, 1, 1, 2, 3 is kept
        // as {0, 1, 2, 3}. Two bundles finishing between two looks would leave a gap and fail the
        // comparison below.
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
    // This counter goes by assets, not bundles: 2 from streets, 1 from tunes and 1 from props make
    // 4, while CompletePackCount ends at 3.
    EXPECT_EQ(m->CompleteLoadPackCount(), 4);
    EXPECT_EQ(completions_, 1);
    EXPECT_GT(framesWithADownload, 0) << "the screen can watch each download";
    EXPECT_FALSE(m->GetDownLoadWWW()) << "released once done";
    // One read per bundle: both streets come out of one opening of their bundle.
    std::vector<std::string> expectedUrls;
    for (const BundleSpec& b : bundles_)
        expectedUrls.push_back("file://" + (cache_.path() / (b.name + ".assetbundle")).string());
    EXPECT_EQ(loadUrls, expectedUrls);
    for (const BundleSpec& b : bundles_) {
        EXPECT_EQ(Marker(b.name), b.version + "\n");
        EXPECT_EQ(server_.Hits("/" + b.name), 1);
        auto cached = eng::Storage::ReadFile(cache_.path() / (b.name + ".assetbundle"));
        auto served = TextBundle(b.name, b.assets, b.version);
        ASSERT_TRUE(cached);
        EXPECT_EQ(Bytes(*cached), served) << "cached exactly as downloaded";
    }
    // The typed lookup gives access to the content, and the 7 in it is the version the server
    // baked in. The untyped lookups below only ask whether the name is there.
    auto crate = m->GetAssetByName<eng::RawAsset>("crate");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->text(), "crate 7");
    EXPECT_TRUE(m->GetAssetByName("street_a"));
    EXPECT_TRUE(m->GetAssetByName("street_b"));
    EXPECT_FALSE(m->GetAssetByName("nothing"));
    EXPECT_TRUE(eng::World::Get().Find("AssetsManager")) << "the manager survives the scene load";
    // The log is closed before it is read back, so the check sees the finished file.
    eng::EventLog::Close();
    auto log = eng::Storage::ReadFile(events);
    ASSERT_TRUE(log);
    EXPECT_NE(log->find(R"("event":"download","bundle":"tunes","state":"done")"), std::string::npos) << *log;
}

// Each case makes a full start, applies one change and starts again; the bundles whose hit count
// rose are the ones fetched. Versions are compared as text for equality, not by order: "1.00"
// against a cached "1.0" and "6" against a cached "7" both cause a fetch. Marker and bundle file
// must both be present, so deleting either one has the same effect.
TEST_F(AssetsManagerTest, LaterStartsFetchOnlyWhatChanged) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument, so the lambdas need no capture and can change the
        // specs, the server or the cache files.
        std::function<void(AssetsManagerTest&)> change;
        std::set<std::string> fetched;
    };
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
        // Changes made to bundles_ by earlier cases stay: after the second case tunes has version
        // 3. Emptying the cache and starting once turns whatever the specs now say into the state
        // the next change is measured against.
        for (const fs::path& p : fs::directory_iterator(cache_.path()))
            fs::remove_all(p);
        Launch();
        RunToEnd();
        ASSERT_TRUE(Loaded());
        // The baseline start has itself raised the counts, so they are noted after it and before
        // the change.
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
        // The manager's own list has to agree with what the server saw. The list is still filled
        // after a finished load, although needDownLoadCount has gone back to 0.
        EXPECT_EQ(m->needDownLoadAssetbundleList.size(), c.fetched.size());
        for (const BundleSpec& b : bundles_)
            EXPECT_EQ(Marker(b.name), b.version + "\n");
    }
}

// One broken reply among three bundles: the other two still arrive, so 1 remains needed and 2 are
// complete, but no asset is loaded from a partial set. The retry runs Init again on the same
// manager instead of launching a new one, and has to pick up from that state.
TEST_F(AssetsManagerTest, AFailedDownloadCachesNothingAndTheRetryFetchesIt) {
    struct Case {
        const char* what;
        LoopbackServer::Reply broken;
        const char* logged;
    };
    const Case cases[] = {
        {"server error", {500, "down for maintenance"}, "HTTP status 500"},
        {"cut-off body", {200, std::string(3000, 'q'), 700}, "cut off"},
        {"not a bundle", {200, "<html>captive portal</html>"}, "not an asset bundle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& p : fs::directory_iterator(cache_.path()))
            fs::remove_all(p);
        logLines.clear();
        server_.Set("/tunes", c.broken);
        AssetsManager* m = Launch();
        RunToEnd();
        EXPECT_FALSE(Loaded());
        EXPECT_EQ(m->curState, AssetsManager::State::DownLoad);
        EXPECT_EQ(m->needDownLoadCount, 1);
        EXPECT_EQ(m->CompletePackCount(), 2);
        EXPECT_EQ(Marker("tunes"), "<none>");
        EXPECT_FALSE(eng::Storage::Exists(cache_.path() / "tunes.assetbundle"));
        EXPECT_EQ(Marker("props"), "7\n") << "the bundles after it still came";
        EXPECT_TRUE(Logged("bundle \"tunes\"")) << "the log names the bundle";
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_TRUE(m->mAssetDict.empty());

        // The download screen's retry once the server is mended.
        Serve(bundles_[1]);
        // Noted after the failed pass, which already requested all three bundles; the difference
        // of 1 is then the retry alone.
        const int before = Downloads();
        m->StartCoroutine(m->Init());
        RunToEnd();
        ASSERT_TRUE(Loaded());
        EXPECT_EQ(Downloads() - before, 1) << "only the missing bundle is fetched";
        EXPECT_EQ(Marker("tunes"), "2\n");
        EXPECT_EQ(m->curState, AssetsManager::State::LoadComplete);
    }
}

// Three starts share one cache. The first is offline with nothing cached and stops with 3 bundles
// needed, no request made and no file left behind. The second is online and fills the cache. The
// third is offline again and loads all 4 assets without a request.
TEST_F(AssetsManagerTest, OfflineStartsLoadFromAFullCacheAndWaitOtherwise) {
    eng::RunFlags::offline = true;
    AssetsManager* m = Launch();
    RunToEnd();
    EXPECT_FALSE(Loaded());
    EXPECT_EQ(m->curState, AssetsManager::State::DownLoad);
    EXPECT_EQ(m->needDownLoadCount, 3);
    EXPECT_EQ(Downloads(), 0);
    EXPECT_TRUE(fs::is_empty(cache_.path()));

    eng::RunFlags::offline = false;
    Launch();
    RunToEnd();
    ASSERT_TRUE(Loaded());

    eng::RunFlags::offline = true;
    const int before = Downloads();
    m = Launch();
    RunToEnd();
    EXPECT_TRUE(Loaded());
    EXPECT_EQ(Downloads(), before);
    EXPECT_EQ(m->curState, AssetsManager::State::LoadComplete);
    EXPECT_EQ(m->mAssetDict.size(), 4u);
}

// Bundle names become file names in the cache, so an empty name or one with a path separator is
// refused while the manifest is read. The state stays at Start, before any download begins.
TEST_F(AssetsManagerTest, NamesThatLeaveTheCacheFolderAreRejected) {
    struct Case {
        const char* bundle;
        const char* asset;
        const char* logged;
    };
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
        // The first bundle is valid and the second is not. An empty info list afterwards shows
        // that one bad entry discards the whole manifest, not just itself.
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
    EXPECT_TRUE(fs::is_empty(cache_.path()));
}

// With no asset to load the start menu still opens, but by another way out: the state stays at
// Load and OnDownLoadComplete is not raised. Code that waits for LoadComplete or for that event
// would not notice such a start.
TEST_F(AssetsManagerTest, AnEmptyAssetListStillOpensTheStartMenu) {
    bundles_ = {{"empty", "1", {}}};
    Serve(bundles_[0]);
    AssetsManager* m = Launch();
    RunToEnd();
    EXPECT_TRUE(Loaded());
    EXPECT_EQ(m->curState, AssetsManager::State::Load);
    EXPECT_EQ(completions_, 0);
}

TEST_F(AssetsManagerTest, AssetsListedTwiceOrMissingStopTheLoading) {
    // Only the manifest is changed here; the server still has the streets bundle from SetUp with
    // street_a and street_b. The first street_a is loaded and the second stops the pass, which
    // leaves one entry in the dictionary and the state at Load.
    bundles_ = {{"streets", "1.0", {"street_a", "street_a"}}};
    AssetsManager* m = Launch();
    RunToEnd();
    EXPECT_FALSE(Loaded());
    EXPECT_EQ(m->curState, AssetsManager::State::Load);
    EXPECT_TRUE(Logged("asset \"street_a\": the name is already loaded"));
    EXPECT_EQ(m->mAssetDict.size(), 1u);

    // The served props bundle holds just crate, so the manifest promises a barrel that the archive
    // does not contain.
    bundles_ = {{"props", "7", {"crate", "barrel"}}};
    m = Launch();
    m->mAssetDict.clear();
    RunToEnd();
    EXPECT_FALSE(Loaded());
    EXPECT_TRUE(Logged("asset \"barrel\" is not in the bundle"));
}

// A cached bundle whose marker still matches but whose file does not load is deleted with
// its marker and fetched again: online the start goes on to the start menu, offline it stops
// with the bundle missing, which opens the retry dialog.
TEST_F(AssetsManagerTest, ACacheThatFailsToLoadIsFetchedAgain) {
    // Built with the same arguments Serve uses for tunes, so its bytes equal the served body and
    // can be compared with the cache after the repair.
    const std::vector<uint8_t> good = TextBundle("tunes", {"tune_a"}, "2");
    struct Case {
        const char* what;
        std::vector<uint8_t> cached;
        const char* logged;
    };
    const Case cases[] = {
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         "not an asset bundle"},
        {"garbage", Bytes("garbage"), "not an asset bundle"},
        {"an empty file", {}, "not an asset bundle"},
        {"a damaged entry", DamageEntry(good, "tune_a.txt"), "entry \"tune_a.txt\" is damaged"},
        {"an asset that fails to decode", UndecodableBundle("tunes", {"tune_a"}), "cannot be loaded"},
        {"a file past its size cap", std::vector<uint8_t>(100000, 'x'), "larger than the limit"},
    };
    for (bool online : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (online ? ", online" : ", offline"));
            for (const fs::path& p : fs::directory_iterator(cache_.path()))
                fs::remove_all(p);
            Launch();
            RunToEnd();
            ASSERT_TRUE(Loaded());
            // Only the bundle file is replaced. The marker stays at the current version, so the
            // start finds nothing to download and meets the damage when it loads the bundle.
            eng::Storage::WriteFileAtomic(
                cache_.path() / "tunes.assetbundle",
                std::string_view(reinterpret_cast<const char*>(c.cached.data()), c.cached.size()));
            ASSERT_EQ(Marker("tunes"), "2\n") << "the marker still says current";
            logLines.clear();
            const int before = server_.Hits("/tunes");

            eng::RunFlags::offline = !online;
            AssetsManager* m = Launch();
            RunToEnd();
            // Set back at once, because the next round begins with an online start that has to
            // fill the cache again.
            eng::RunFlags::offline = false;
            EXPECT_TRUE(Logged(c.logged));
            EXPECT_TRUE(Logged("bundle \"tunes\": the cached copy does not load"));
            if (online) {
                ASSERT_TRUE(Loaded());
                EXPECT_EQ(server_.Hits("/tunes"), before + 1);
                EXPECT_EQ(Marker("tunes"), "2\n");
                auto cached = eng::Storage::ReadFile(cache_.path() / "tunes.assetbundle");
                ASSERT_TRUE(cached);
                EXPECT_EQ(Bytes(*cached), good);
                // streets loads before tunes fails. Its two assets must be taken out again before
                // the second pass, or they would run into the rule that a name may be loaded once.
                EXPECT_EQ(m->mAssetDict.size(), 4u) << "every asset once, the earlier ones too";
                EXPECT_EQ(m->GetAssetByName<eng::RawAsset>("tune_a")->text(), "tune_a 2");
            } else {
                EXPECT_FALSE(Loaded());
                EXPECT_EQ(server_.Hits("/tunes"), before);
                EXPECT_EQ(m->curState, AssetsManager::State::DownLoad) << "the screen's dialog state";
                EXPECT_TRUE(m->downloadStopped());
                EXPECT_EQ(Marker("tunes"), "<none>") << "the marker went with the file";
                EXPECT_FALSE(eng::Storage::Exists(cache_.path() / "tunes.assetbundle"));
                EXPECT_EQ(Marker("streets"), "1.0\n") << "the good bundles stay cached";
                EXPECT_TRUE(m->mAssetDict.empty()) << "the failed pass took back what it added";
            }
        }
    }
}

// The server sends something that is not the bundle once and the real one after it: what came
// first is never kept as current, and by the next start at the latest the start menu opens.
TEST_F(AssetsManagerTest, ABadBundleServedOnceIsFetchedAgainAndTheStartMenuOpens) {
    const std::vector<uint8_t> good = TextBundle("tunes", {"tune_a"}, "2");
    struct Case {
        const char* what;
        LoopbackServer::Reply once;
        // Decides which path is expected. When true, the bundle is stored, fails to load and is
        // fetched again within one start. When false, it is refused on arrival and the start
        // stops, so a second Launch is needed. Both ways cost two requests.
        bool sameStart; // it passes the download's checks and fails only when loaded
    };
    const Case cases[] = {
        {"a captive portal's page", {200, "<html><form>Sign in to the hotel network</form></html>"}, false},
        {"a truncated bundle", {200, std::string(good.begin(), good.begin() + 60)}, false},
        {"a damaged entry",
         {200,
          [&] {
              auto d = DamageEntry(good, "tune_a.txt");
              return std::string(d.begin(), d.end());
          }()},
         false},
        {"an asset that fails to decode",
         {200,
          [] {
              auto u = UndecodableBundle("tunes", {"tune_a"});
              return std::string(u.begin(), u.end());
          }()},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& p : fs::directory_iterator(cache_.path()))
            fs::remove_all(p);
        logLines.clear();
        const int before = server_.Hits("/tunes");
        // Queue answers a single request with the bad reply; after that the good body set by SetUp
        // is served again.
        server_.Queue("/tunes", c.once);
        AssetsManager* m = Launch();
        RunToEnd();
        if (c.sameStart) {
            EXPECT_TRUE(Logged("bundle \"tunes\": the cached copy does not load"));
        } else {
            EXPECT_FALSE(Loaded());
            EXPECT_TRUE(Logged("not stored"));
            EXPECT_EQ(m->stopReason(), AssetsManager::StopReason::Download);
            EXPECT_EQ(Marker("tunes"), "<none>");
            EXPECT_FALSE(eng::Storage::Exists(cache_.path() / "tunes.assetbundle")) << "never stored";
            Launch(); // the next start
            RunToEnd();
        }
        ASSERT_TRUE(Loaded());
        EXPECT_EQ(server_.Hits("/tunes"), before + 2);
        EXPECT_EQ(Marker("tunes"), "2\n");
        auto cached = eng::Storage::ReadFile(cache_.path() / "tunes.assetbundle");
        ASSERT_TRUE(cached);
        EXPECT_EQ(Bytes(*cached), good);
    }
}

// Fetched anew and still not loading: the start stops with the retry dialog's state rather
// than fetching for ever.
TEST_F(AssetsManagerTest, ABundleThatNeverLoadsStopsForTheRetry) {
    server_.Set("/tunes", UndecodableBundle("tunes", {"tune_a"}));
    AssetsManager* m = Launch();
    RunToEnd();
    EXPECT_FALSE(Loaded());
    EXPECT_EQ(server_.Hits("/tunes"), 2) << "fetched once more, not again and again";
    EXPECT_EQ(m->curState, AssetsManager::State::DownLoad);
    EXPECT_TRUE(m->downloadStopped());
    EXPECT_EQ(m->stopReason(), AssetsManager::StopReason::Damaged);
    EXPECT_EQ(Marker("tunes"), "<none>");

    Serve(bundles_[1]); // the server is mended; the screen's retry
    m->StartCoroutine(m->Init());
    RunToEnd();
    EXPECT_TRUE(Loaded());
}

// Each reply is refused while it downloads or before it is stored, so neither marker nor bundle
// file appears. The other two bundles still come down, which leaves exactly 1 needed.
TEST_F(AssetsManagerTest, DownloadsPastTheirSizeAndZipBombsAreRefusedAndNeverStored) {
    struct Case {
        const char* what;
        const char* size;
        LoopbackServer::Reply reply;
        const char* logged;
    };
    const Case cases[] = {
        // "1 KB" allows 1 KiB, a quarter more and 64 KiB of slack.
        {"a body past the stated size",
         "1 KB",
         {200, std::string(1024 + 256 + (64 << 10) + 1, 'x')},
         "refused: the download passed 66816 bytes, the most its size \"1 KB\" allows"},
        {"an unannounced endless body",
         "1 KB",
         {200, "", std::string::npos, std::string::npos, uint64_t{3} << 29, false},
         "refused: the download passed 66816 bytes"},
        {"a zip bomb",
         "1 MB",
         {200,
          [] {
              auto b = ZipBomb(6, 12 << 20, ".txt");
              return std::string(b.begin(), b.end());
          }()},
         "the bundle unpacks to more than the 67108864 bytes allowed (a zip bomb?)"},
        {"a size that does not read",
         "lots",
         {200, std::string(40 << 20, 'x')},
         "attribute \"size\": \"lots\" is not a size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& p : fs::directory_iterator(cache_.path()))
            fs::remove_all(p);
        logLines.clear();
        server_.Set("/tunes", c.reply);
        bundles_[1].size = c.size;
        AssetsManager* m = Launch();
        RunToEnd();
        EXPECT_FALSE(Loaded());
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(m->needDownLoadCount, 1);
        EXPECT_EQ(Marker("tunes"), "<none>");
        EXPECT_FALSE(eng::Storage::Exists(cache_.path() / "tunes.assetbundle"));
        // 64 MiB is far below the length of the endless body, so this fails if the client reads it
        // out instead of breaking off.
        EXPECT_LT(server_.Sent("/tunes"), uint64_t{64} << 20);
    }
}

// A full disk, a read-only save folder or a file where the folder should be: one message that
// says so, before anything is fetched, and no word of the network.
TEST_F(AssetsManagerTest, DiskFaultsStopTheStartOnceAndSaySo) {
    struct Case {
        const char* what;
        // The errno that storage is told to fail with. 0 injects nothing; that case puts a real
        // file where the folder should be.
        int injected;
        const char* kind;
    };
    const Case cases[] = {
        {"a full disk", ENOSPC, "(disk full)"},
        {"a read-only folder", EROFS, "(read-only)"},
        {"no permission", EACCES, "(read-only)"},
        {"the folder is a file", 0, "(not a folder)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logLines.clear();
        fs::path folder = cache_.path() / "saves";
        fs::remove_all(folder);
        if (c.injected)
            eng::Storage::SetFaultErrno(c.injected);
        else
            eng::Storage::WriteFileAtomic(folder, "a file, not a folder");
        eng::Storage::SetPersistentDataPath(folder);
        const int before = Downloads();
        AssetsManager* m = Launch();
        RunToEnd();
        // Lifted before the checks: the last case creates its blocking file through Storage
        // itself, and the following round needs a working cache folder again.
        eng::Storage::SetFaultErrno(0);
        eng::Storage::SetPersistentDataPath(cache_.path());
        EXPECT_FALSE(Loaded());
        EXPECT_EQ(m->curState, AssetsManager::State::DownLoad);
        EXPECT_TRUE(m->downloadStopped());
        EXPECT_EQ(m->stopReason(), AssetsManager::StopReason::Disk);
        EXPECT_EQ(m->stopMessage(), "Cannot write the save folder: " + folder.string() + " " + c.kind);
        // Counts the matching log lines, since Logged would be satisfied by one or by three. Three
        // bundles are needed, so a message per bundle would give 3.
        int reported = 0;
        for (const std::string& line : logLines)
            reported += line.find("Cannot write the save folder") != std::string::npos;
        EXPECT_EQ(reported, 1) << "once, not once per bundle";
        EXPECT_FALSE(Logged("network"));
        EXPECT_EQ(Downloads(), before) << "nothing is fetched that cannot be kept";
        fs::remove_all(folder);
    }
}

// Does not use Launch, which would write a test manifest into res_ and hide the shipped one, and
// would change the source. severType keeps its default, so the bundles come from the
// streaming-assets folder; they still pass through the cache and get a marker.
TEST_F(AssetsManagerTest, TheShippedManifestLoadsTheMapPicturesFromTheStreamingAssets) {
    std::vector<fs::path> roots = savedRoots_;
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
        // 853 pixels of spacing plus one pixel on either side make 855.
        EXPECT_EQ(sprite->width, 855) << "laid every 853 pixels, a pixel of overlap at each side";
        EXPECT_EQ(sprite->height, 480);
        EXPECT_EQ(sprite->pixelsPerUnit, 100);
    }
    // front() relies on maps being the first bundle of the shipped manifest.
    EXPECT_EQ(Marker("maps"), manager_->assetbundleInfoList.front().version + "\n");
}

} // namespace
