/*
 * Tests the loader of scrambled assets, first packXor on plain byte arrays, then whole runs
 * against a local server. In a run the listed files are downloaded, stored still scrambled in the
 * cache folder, unscrambled into bundles, and the main asset of each goes to AssetsHelper under
 * its listed name; the start menu opens once all are in. Server replies, list and cached files
 * must be in place before Launch. Results are read from the log, the server's hit counts, the
 * cache folder and the loader's fields.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/bundle/RawAsset.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Storage.h"
#include "engine/render/Sprite.h"
#include "engine/web/Web.h"
#include "game/assets/AssetsHelper.h"
#include "game/assets/CipherSettings.h"
#include "game/assets/LoadTest.h"
#include "game/assets/ZorynAssets.h"
#include "game/common/GameSetting.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"
#include "tests/engine/bundle/AssetTestSupport.h"
#include "tests/engine/web/LoopbackServer.h"
#include "tests/game/assets/StartMenuSteps.h"

namespace {

namespace fs = std::filesystem;

TEST(PackXorTest, TwiceRestoresTheInput) {
    std::vector<uint8_t> data;
    // 37 is odd, so the first 256 values are all different, and 300 bytes go many times round the
    // five-character key.
    for (int i = 0; i < 300; ++i)
        data.push_back(static_cast<uint8_t>(i * 37 + 11));
    const std::vector<uint8_t> original = data;
    ZorynAssets::packXor(data, static_cast<int>(data.size()), "Rl4n3");
    // Without this check a packXor that does nothing would pass the test.
    EXPECT_NE(data, original);
    ZorynAssets::packXor(data, static_cast<int>(data.size()), "Rl4n3");
    EXPECT_EQ(data, original);
}

TEST(PackXorTest, OnlyTheFirstLenBytesChange) {
    struct Case {
        int len;
        size_t changed;
    };
    // A length is held to what the data has: -2 changes nothing, and 40 changes the 10 bytes there
    // are.
    for (Case c : {Case{0, 0}, Case{3, 3}, Case{7, 7}, Case{-2, 0}, Case{40, 10}}) {
        SCOPED_TRACE(c.len);
        // Zero bytes take on the key's characters, none of which is zero, so a non-zero byte is a
        // changed one.
        std::vector<uint8_t> data(10, 0);
        ZorynAssets::packXor(data, c.len, "abcde");
        for (size_t i = 0; i < data.size(); ++i)
            EXPECT_EQ(data[i] != 0, i < c.changed) << "byte " << i;
    }
}

TEST(PackXorTest, TwelveBytesCycleThroughAFiveCharacterKey) {
    std::vector<uint8_t> data(12, 0); // x ^ 0 shows which key character each byte took
    ZorynAssets::packXor(data, 12, "ABCDE");
    // Byte i takes key character i % 5: two full rounds fill bytes 0 to 9, then bytes 10 and 11
    // take A and B.
    EXPECT_EQ(std::string(data.begin(), data.end()), "ABCDEABCDEAB");
    std::vector<uint8_t> same(12, 0);
    ZorynAssets::packXor(same, 12, "");
    EXPECT_EQ(same, std::vector<uint8_t>(12, 0)) << "an empty key changes nothing";
}

class ZorynAssetsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        savedRoots_ = eng::Resources::Roots();
        WriteBareStartMenu(res_);
        ASSERT_TRUE(InstallScenesFrom(res_));
        // A new, empty folder, so the first Launch of a test finds nothing stored unless the test
        // writes it.
        eng::Storage::SetPersistentDataPath(cache_.path());
        for (const char* name : {"badge_one", "badge_two"})
            server_.Set(std::string("/") + name, Scrambled(name));
        WriteList({"badge_one", "badge_two"});
    }
    void TearDown() override {
        // The variable belongs to the whole process and would change the key of loaders in later
        // tests.
        unsetenv("RL_ASSET_KEY");
        eng::SceneManager::Reset();
        eng::Resources::SetRoots(savedRoots_);
        GameSetting::ResetToDefaults();
        WorldFixture::TearDown();
    }
    // Builds what the server sends: a bundle of two text assets with the "_main" one first,
    // scrambled with the default key. Tests compare stored files with a second call, so the same
    // name must give the same bytes each time.
    std::vector<uint8_t> Scrambled(const std::string& name) {
        std::vector<uint8_t> bytes = TextBundle(name, {name + "_main", name + "_extra"});
        ZorynAssets::packXor(bytes, static_cast<int>(bytes.size()), CipherSettings::DefaultKey());
        return bytes;
    }
    // Replaces the list, which a loader reads when it is launched, so call this before Launch.
    // Names go into the XML unescaped and must not hold quotes or ampersands.
    void WriteList(const std::vector<std::string>& names) {
        std::string xml = "<Infos>";
        for (const std::string& n : names)
            xml += "<Info url=\"" + server_.Url("/" + n) + "\" assetName=\"" + n + "\"/>";
        res_.Write("xml/url.xml", xml + "</Infos>");
    }
    // Acts out a new start of the game on the same cache folder. The old loader is destroyed and
    // given a frame to go, and the scene manager is reset so that a start menu opened earlier does
    // not count as loaded. No frame runs after the components are added: the list can be read at
    // once, but the caller has to step the downloads. Pointers from an earlier Launch are dead
    // afterwards.
    ZorynAssets* Launch() {
        if (eng::SceneObject* old = world().Find("Loader")) world().Destroy(old);
        Frames(1);
        eng::SceneManager::Reset();
        eng::SceneObject* o = world().CreateObject("Loader");
        helper_ = o->AddComponent<AssetsHelper>();
        ZorynAssets* z = o->AddComponent<ZorynAssets>();
        o->AddComponent<LoadTest>();
        return z;
    }
    bool Loaded() const { return AtStartMenu(); }
    void RunToEnd() { RunToStartMenuOrIdle(); }

    LoopbackServer server_;
    TempDir res_, cache_;
    AssetsHelper* helper_ = nullptr;
    std::vector<fs::path> savedRoots_;
};

TEST_F(ZorynAssetsTest, DownloadsOnceThenHandsEachMainAssetOverAndOpensTheStartMenu) {
    ZorynAssets* z = Launch();
    EXPECT_EQ(z->assetInfoList.size(), 2u);
    RunToEnd();
    ASSERT_TRUE(Loaded());
    EXPECT_TRUE(z->isCompeled);
    // The index ends one past the last of the two entries.
    EXPECT_EQ(z->assetIndex, 2);
    EXPECT_EQ(z->slider, 1);
    EXPECT_EQ(z->m_Packet, "Complete!!!");
    EXPECT_EQ(z->m_Progress, "100/100");
    EXPECT_TRUE(Logged("download assets start now!"));
    EXPECT_TRUE(Logged("downloading assets..."));
    EXPECT_TRUE(Logged("download assets complete!"));
    auto stored = eng::Storage::ReadFile(cache_.path() / "badge_one.bytes");
    ASSERT_TRUE(stored);
    EXPECT_EQ(Bytes(*stored), Scrambled("badge_one")) << "stored still scrambled";
    // Two, not four: the "_extra" assets stay in their bundles.
    ASSERT_EQ(helper_->GetAssetListCount(), 2);
    // Looked up by the name in the list, not by the asset's own name, "badge_two_main".
    auto main = helper_->GetObjectByName("badge_two").As<eng::RawAsset>();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->text(), "badge_two_main v1") << "the first asset of the bundle's index";

    // A later start finds both files and fetches nothing.
    const int hits = server_.TotalHits();
    z = Launch();
    RunToEnd();
    EXPECT_TRUE(Loaded());
    EXPECT_EQ(server_.TotalHits(), hits);
    EXPECT_EQ(helper_->GetAssetListCount(), 2);
}

TEST_F(ZorynAssetsTest, AFailedDownloadStoresNothing) {
    struct Case {
        const char* what;
        LoopbackServer::Reply reply;
    };
    // Both must count as failures: a status of 500 with a body, and a status of 200 where only 100
    // of the 4000 bytes arrive.
    const Case cases[] = {{"server error", {500, "nope"}},
                          {"cut-off body", {200, std::string(4000, 'k'), 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in each round, so a message from the case before cannot satisfy Logged.
        logLines.clear();
        fs::remove(cache_.path() / "badge_one.bytes");
        fs::remove(cache_.path() / "badge_two.bytes");
        server_.Set("/badge_two", c.reply);
        ZorynAssets* z = Launch();
        RunToEnd();
        EXPECT_FALSE(Loaded());
        EXPECT_FALSE(z->isCompeled);
        // badge_one, at index 0, is done; the index stays on the entry that failed.
        EXPECT_EQ(z->assetIndex, 1);
        EXPECT_TRUE(eng::Storage::Exists(cache_.path() / "badge_one.bytes"));
        EXPECT_FALSE(eng::Storage::Exists(cache_.path() / "badge_two.bytes"));
        EXPECT_TRUE(Logged("asset \"badge_two\": download failed"));
    }
}

// A stored file that does not load is deleted and fetched again, and the loader completes.
TEST_F(ZorynAssetsTest, AStoredFileThatDoesNotLoadIsFetchedAgain) {
    // Damage is done before scrambling, so such a file still unscrambles into a bundle and fails
    // only at its main asset.
    auto scramble = [](std::vector<uint8_t> bytes) {
        ZorynAssets::packXor(bytes, static_cast<int>(bytes.size()), CipherSettings::DefaultKey());
        return bytes;
    };
    const std::vector<uint8_t> good = Scrambled("badge_one");
    struct Case {
        const char* what;
        std::vector<uint8_t> stored;
        const char* logged;
    };
    // Two stages of failure: the first two files do not become a bundle at all, the last two open
    // as one but yield no main asset. Both must end in the same way, with a new download.
    const Case cases[] = {
        {"not scrambled", Bytes("plain, not scrambled"), "does not unscramble into a bundle"},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 40),
         "does not unscramble into a bundle"},
        {"a damaged entry",
         scramble(DamageEntry(TextBundle("badge_one", {"badge_one_main", "badge_one_extra"}),
                              "badge_one_main.txt")),
         "its main asset does not load"},
        {"a main asset that fails to decode", scramble(UndecodableBundle("badge_one", {"badge_one_main"})),
         "its main asset does not load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logLines.clear();
        fs::remove(cache_.path() / "badge_two.bytes");
        eng::Storage::WriteFileAtomic(
            cache_.path() / "badge_one.bytes",
            std::string_view(reinterpret_cast<const char*>(c.stored.data()), c.stored.size()));
        // Hits add up over the cases, so each case checks for exactly one more than before.
        const int before = server_.Hits("/badge_one");
        Launch();
        RunToEnd();
        EXPECT_TRUE(Loaded());
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_TRUE(Logged("asset \"badge_one\": the stored copy is deleted and fetched again"));
        EXPECT_EQ(server_.Hits("/badge_one"), before + 1);
        auto stored = eng::Storage::ReadFile(cache_.path() / "badge_one.bytes");
        ASSERT_TRUE(stored);
        // The fetched copy has taken the place of the broken one.
        EXPECT_EQ(Bytes(*stored), good);
        EXPECT_EQ(helper_->GetAssetListCount(), 2);
    }
}

// What the server sends must unscramble into a bundle before it is stored: a portal's page
// is not kept, and a file that keeps failing is fetched once more only, then reported.
TEST_F(ZorynAssetsTest, ADownloadThatIsNotAScrambledBundleIsNeverStored) {
    // A queued reply is used once; the next request gets the good bundle that SetUp put at this
    // path.
    server_.Queue("/badge_two", {200, "<html>Sign in to the hotel network</html>"});
    ZorynAssets* z = Launch();
    RunToEnd();
    EXPECT_FALSE(Loaded());
    EXPECT_TRUE(Logged("asset \"badge_two\": "));
    EXPECT_TRUE(Logged("does not unscramble into a bundle"));
    EXPECT_TRUE(Logged("not stored"));
    EXPECT_TRUE(Logged("download assets failed!"));
    EXPECT_FALSE(eng::Storage::Exists(cache_.path() / "badge_two.bytes"));
    EXPECT_EQ(z->assetIndex, 1);

    Launch(); // the next start fetches it again
    RunToEnd();
    EXPECT_TRUE(Loaded());
    // One hit for the page and one for the good bundle.
    EXPECT_EQ(server_.Hits("/badge_two"), 2);

    // A stored file that fails to load while the server keeps sending a broken one.
    logLines.clear();
    // This opens as a bundle, so the check made before storing does not stop it; it fails only
    // when its main asset is loaded.
    auto undecodable = UndecodableBundle("badge_two", {"badge_two_main"});
    ZorynAssets::packXor(undecodable, static_cast<int>(undecodable.size()), CipherSettings::DefaultKey());
    eng::Storage::WriteFileAtomic(
        cache_.path() / "badge_two.bytes",
        std::string_view(reinterpret_cast<const char*>(undecodable.data()), undecodable.size()));
    // Set, not Queue, so each further request gets the broken bundle and a loader that kept trying
    // would never end.
    server_.Set("/badge_two", undecodable);
    Launch();
    RunToEnd();
    EXPECT_FALSE(Loaded());
    EXPECT_EQ(server_.Hits("/badge_two"), 3) << "once more, not for ever";
    EXPECT_TRUE(Logged("download assets failed!"));
    // The second copy must not stay behind either, so a later start can fetch again.
    EXPECT_FALSE(eng::Storage::Exists(cache_.path() / "badge_two.bytes"));
}

TEST_F(ZorynAssetsTest, NamesThatLeaveTheCacheFolderAreRejected) {
    // The name becomes part of a path, as in "badge_one.bytes", so a separator of either kind
    // would lead out of the cache folder.
    for (const char* bad : {"../up", "a/b", "x\\y"}) {
        SCOPED_TRACE(bad);
        logLines.clear();
        WriteList({"badge_one", bad});
        ZorynAssets* z = Launch();
        // One bad name empties the whole list: badge_one, listed before it, is dropped too.
        EXPECT_TRUE(z->assetInfoList.empty());
        EXPECT_TRUE(Logged("xml/url: element \"Info\", attribute \"assetName\""));
    }
}

TEST_F(ZorynAssetsTest, TheKeyIsASettingWithAFiveCharacterDefault) {
    EXPECT_EQ(CipherSettings::DefaultKey().size(), 5u);
    struct Case {
        const char* env;
        std::string expected;
    };
    // A value from the environment is taken only when it has five characters: "k3yZ9" is used,
    // while "toolong" with seven falls back to the default.
    for (const Case& c :
         {Case{nullptr, CipherSettings::DefaultKey()}, Case{"k3yZ9", "k3yZ9"},
          Case{"toolong", CipherSettings::DefaultKey()}, Case{"", CipherSettings::DefaultKey()}}) {
        SCOPED_TRACE(c.env ? c.env : "(unset)");
        if (c.env)
            setenv("RL_ASSET_KEY", c.env, 1);
        else
            unsetenv("RL_ASSET_KEY");
        // The key is settled on construction, so the object is made after the variable is set.
        ZorynAssets z;
        EXPECT_EQ(z.key, c.expected);
    }
}

TEST_F(ZorynAssetsTest, TheShippedScrambledBadgesUnscrambleWithTheDefaultKey) {
    std::vector<fs::path> roots = savedRoots_;
    roots.insert(roots.begin(), res_.path() / "none"); // the shipped list, the test's scenes
    roots.push_back(res_.path());
    // Without the test's own list, the document can come only from the shipped roots.
    fs::remove(res_.path() / "xml/url.xml");
    eng::Resources::SetRoots(roots);
    ZorynAssets* z = Launch();
    ASSERT_EQ(z->assetInfoList.size(), 2u);
    RunToEnd();
    // The shipped list names files in the streaming assets folder, so the test's server must see
    // no request.
    EXPECT_EQ(server_.TotalHits(), 0);
    for (const char* name : {"badge_coin", "badge_fist"}) {
        SCOPED_TRACE(name);
        // As gives null for another type, so this also shows that the main asset decoded into a
        // picture.
        auto sprite = helper_->GetObjectByName(name).As<eng::Sprite>();
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->width, 96);
    }
}

} // namespace
