/*
 * Opens the shipped download scene on an off-screen display and drives it as a player would,
 * through the progress bar, the dialog and its Retry button. The server supplies three bundles,
 * and over_ puts a test manifest in front of the shipped resources. Each test arranges the
 * replies, calls OpenScene, steps frames until the dialog or the start menu appears, and compares
 * the texts on screen with the manager's state and the cache. Faults are lifted before Retry is
 * pressed, since the retry works with the same manager.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/core/Resources.h"
#include "engine/core/RunFlags.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Storage.h"
#include "engine/render/Display.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/web/Web.h"
#include "game/assets/AssetsManager.h"
#include "game/assets/UIDownLoadMenu.h"
#include "game/common/GameSetting.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"
#include "tests/engine/bundle/AssetTestSupport.h"
#include "tests/engine/web/LoopbackServer.h"

namespace {

namespace fs = std::filesystem;

// The shipped download scene, drawn off-screen, against three bundles on a loopback
// server whose second bundle is held part way and then cut off. RL_SHOT_DIR, when set,
// receives the screenshots.
class DownloadSceneTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        saved_ = eng::Resources::Roots();
        // over_ comes first, so its manifest is found before the shipped one, while the scene and
        // its pictures still come from the shipped roots.
        std::vector<fs::path> roots{over_.path()};
        roots.insert(roots.end(), saved_.begin(), saved_.end());
        eng::Resources::SetRoots(roots);
        eng::Storage::SetPersistentDataPath(cache_.path());
        ASSERT_TRUE(eng::SceneManager::LoadBuildList());
        eng::SceneManager::Install();
        eng::SceneManager::Reset();
        eng::EventSystem::Get().Reset();
        ASSERT_TRUE(eng::Display::Open(true));
        eng::UiSystem::Install();

        std::string xml = "<Infos>";
        for (const auto& [name, assets] : bundles_) {
            // The bodies are kept so that Serve can send them again later and tests can work out
            // offsets from their sizes.
            bodies_[name] = TextBundle(name, assets);
            xml += "<bundle url=\"" + server_.Url("/" + name) + "\" bundleName=\"" + name +
                   "\" version=\"3\" size=\"1 KB\">";
            for (const std::string& a : assets)
                xml += "<asset assetName=\"" + a + "\"/>";
            xml += "</bundle>";
        }
        over_.Write("xml/AssetBundles.xml", xml + "</Infos>");
    }
    void TearDown() override {
        eng::RunFlags::offline = false;
        eng::SceneManager::Reset();
        // The interface and the objects go first, then the textures and fonts, and the display
        // last, so what was made for the display is released while it is still open.
        eng::UiSystem::Uninstall();
        world().Clear();
        eng::EventSystem::Get().Reset();
        eng::Resources::ClearCache();
        eng::Resources::SetRoots(saved_);
        eng::Sprite::ReleaseAllTextures();
        eng::FontLibrary::CloseAll();
        eng::Display::Close();
        GameSetting::ResetToDefaults();
        WorldFixture::TearDown();
    }
    // Cut and hold share one offset: the server sends that many bytes, waits until Release, and
    // then ends the connection instead of sending the rest. With the default the whole body goes
    // out.
    void Serve(const std::string& name, size_t cutAndHoldAt = std::string::npos) {
        const auto& b = bodies_[name];
        server_.Set("/" + name,
                    LoopbackServer::Reply{200, std::string(b.begin(), b.end()), cutAndHoldAt, cutAndHoldAt});
    }
    // Returns null when the scene or its manager is missing, so callers assert on the result. The
    // source is switched right after the load, before a frame is stepped, which is early enough
    // for the start to use it.
    AssetsManager* OpenScene() {
        const eng::SceneInfo* scene = eng::SceneManager::FindScene("Download");
        EXPECT_TRUE(scene);
        if (!scene || !eng::SceneManager::LoadNow(*scene)) return nullptr;
        AssetsManager* m = AssetsManager::share();
        // The shipped scene reads the streaming-assets folder; this one asks the server.
        if (m) m->severType = AssetsManager::SeverType::Vask;
        return m;
    }
    std::string TextAt(const std::string& path) const {
        eng::SceneObject* o = eng::World::Get().Find(path);
        eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<missing " + path + ">";
    }
    // Draws the frame and keeps it as a PNG; true when the file is a PNG.
    bool Shot(const std::string& name) {
        const fs::path file = cache_.path() / name;
        eng::Display::RenderFrame(file.string());
        std::ifstream in(file, std::ios::binary);
        // A PNG file begins with one non-text byte followed by the letters PNG, hence the
        // comparison from the second byte. If nothing could be read the array stays zero and the
        // result is false.
        char magic[4] = {};
        in.read(magic, 4);
        if (const char* dir = std::getenv("RL_SHOT_DIR"))
            fs::copy_file(file, fs::path(dir) / name, fs::copy_options::overwrite_existing);
        return std::string(magic + 1, 3) == "PNG";
    }
    bool MenuOpened() const { return eng::SceneManager::GetActiveScene().id == GameSetting::level_mainMenu; }

    LoopbackServer server_;
    TempDir over_, cache_;
    std::vector<fs::path> saved_;
    const std::vector<std::pair<std::string, std::vector<std::string>>> bundles_ = {
        {"streets", {"street_a", "street_b"}}, {"tunes", {"tune_a"}}, {"props", {"crate"}}};
    std::map<std::string, std::vector<uint8_t>> bodies_;
};

TEST_F(DownloadSceneTest, ShowsTheDownloadThenTheDialogOnALostConnectionThenRetriesToTheStartMenu) {
    // The division rounds down, so the share received is at most 43 percent and falls below it
    // unless it comes out even. 107 of 250 bytes, for example, is 0.428, which the screen shows as
    // 42% because it drops the fraction instead of rounding.
    const size_t holdAt = bodies_["tunes"].size() * 43 / 100;
    Serve("streets");
    Serve("tunes", holdAt);
    Serve("props");
    AssetsManager* m = OpenScene();
    ASSERT_TRUE(m);
    // Inactive objects are found through their parent.
    eng::Transform* dialogTransform = eng::World::Get().Find("Canvas")->transform().Find("Dialog");
    ASSERT_TRUE(dialogTransform);
    eng::SceneObject* dialog = &dialogTransform->gameObject();

    // Waits for the client to have read every byte sent before the hold, not merely for the server
    // to have reached it; only then is the progress an exact number. The extra frame lets the
    // screen draw that value.
    ASSERT_TRUE(StepUntil([&] {
        return server_.Holding("/tunes") && m->GetDownLoadWWW() &&
               m->GetDownLoadWWW()->bytesDownloaded() == holdAt;
    }));
    Frames(1);
    // streets is finished and tunes is under way, so one of three is counted.
    EXPECT_EQ(TextAt("Canvas/Progress/PackCount"), "packets:1/3");
    const float progress = static_cast<float>(holdAt) / static_cast<float>(bodies_["tunes"].size());
    EXPECT_EQ(TextAt("Canvas/Progress/Percent"), UIDownLoadMenu::Percent(progress));
    EXPECT_EQ(UIDownLoadMenu::Percent(progress), "42%");
    eng::Image* fill = eng::World::Get().Find("Canvas/Progress/Bar/Fill")->GetComponent<eng::Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount, progress);
    EXPECT_FALSE(TextAt("Canvas/Tip/Text").empty());
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_TRUE(Shot("download_mid.png"));

    // The network goes and the held download is cut off.
    eng::RunFlags::offline = true;
    server_.Release("/tunes");
    ASSERT_TRUE(StepUntil([&] { return dialog->activeSelf(); }, 200));
    EXPECT_EQ(m->curState, AssetsManager::State::DownLoad);
    // tunes was cut off and props was not tried, so two are left.
    EXPECT_EQ(m->needDownLoadCount, 2);
    EXPECT_FALSE(eng::Storage::Exists(AssetsManager::MarkerPath("tunes")));
    EXPECT_FALSE(eng::Storage::Exists(AssetsManager::BundlePath("tunes")));
    EXPECT_EQ(server_.Hits("/props"), 0) << "offline: not even tried";
    EXPECT_TRUE(Shot("download_dialog.png"));

    // The connection and the complete body have to be back before the button is pressed, because
    // the press starts the retry.
    eng::RunFlags::offline = false;
    Serve("tunes");
    eng::World::Get().Find("Canvas/Dialog/Panel/Retry")->GetComponent<eng::Button>()->Press();
    // No frame is stepped in between: the press itself closes the dialog.
    EXPECT_FALSE(dialog->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return MenuOpened(); }));
    EXPECT_EQ(server_.Hits("/streets"), 1) << "cached before the cut";
    // Once for the held download and once for the whole file, while streets comes from the cache.
    EXPECT_EQ(server_.Hits("/tunes"), 2);
    EXPECT_EQ(server_.Hits("/props"), 1);
    EXPECT_EQ(m->curState, AssetsManager::State::LoadComplete);
    EXPECT_EQ(m->mAssetDict.size(), 4u);
}

// Here the connection stays up and only tunes fails, so props is still fetched after it, unlike in
// the offline case. The retry then needs just the one bundle.
TEST_F(DownloadSceneTest, AFailedDownloadOnlineCachesNothingAndOffersTheRetry) {
    const auto& tunes = bodies_["tunes"];
    struct Case {
        const char* what;
        LoopbackServer::Reply reply;
    };
    const Case cases[] = {
        {"a server error", {503, "busy"}},
        {"a cut-off body", {200, std::string(tunes.begin(), tunes.end()), tunes.size() / 2}},
        {"not a bundle", {200, "<html>sign in to the hotel network</html>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene and the cache of the previous case go before the replies are set, so each case
        // is a first start.
        world().Clear();
        eng::SceneManager::Reset();
        for (const auto& entry : fs::directory_iterator(cache_.path()))
            fs::remove_all(entry.path());
        Serve("streets");
        server_.Set("/tunes", c.reply);
        Serve("props");
        AssetsManager* m = OpenScene();
        ASSERT_TRUE(m);
        // A reference that reads as missing once the screen has gone with its scene.
        eng::Ref<eng::SceneObject> dialog =
            &eng::World::Get().Find("Canvas")->transform().Find("Dialog")->gameObject();

        ASSERT_TRUE(StepUntil([&] { return dialog->activeSelf(); }, 400));
        EXPECT_TRUE(m->downloadStopped());
        EXPECT_EQ(m->needDownLoadCount, 1) << "the others came down";
        EXPECT_FALSE(eng::Storage::Exists(AssetsManager::MarkerPath("tunes")));
        EXPECT_FALSE(eng::Storage::Exists(AssetsManager::BundlePath("tunes")));
        EXPECT_TRUE(eng::Storage::Exists(AssetsManager::MarkerPath("props")));

        Serve("tunes");
        eng::World::Get().Find("Canvas/Dialog/Panel/Retry")->GetComponent<eng::Button>()->Press();
        // Looked at on every step, as a dialog that opened and closed again would not show at the
        // end. The reference is tested first because the dialog disappears with its scene when the
        // start menu loads.
        bool reopened = false;
        ASSERT_TRUE(StepUntil([&] {
            reopened = reopened || (dialog && dialog->activeSelf());
            return MenuOpened();
        }));
        EXPECT_FALSE(reopened) << "not offered again while the retry runs";
        EXPECT_EQ(m->mAssetDict.size(), 4u);
    }
}

// The dialog says what stopped the download: the network, the save folder (once, by kind),
// or a bundle that came damaged.
TEST_F(DownloadSceneTest, TheDialogSaysWhatStoppedTheDownload) {
    const std::vector<uint8_t> undecodable = UndecodableBundle("tunes", {"tune_a"});
    struct Case {
        const char* what;
        // Runs after the default replies are set and before the scene opens, so it can replace the
        // reply for tunes or block the save folder.
        std::function<void()> fault;
        const char* title;
        std::string message;
        const char* shot;
    };
    // A folder of its own inside the cache, so a case can put a file in its place or delete it
    // without touching the screenshots beside it.
    const fs::path folder = cache_.path() / "saves";
    const Case cases[] = {
        {"offline", [] { eng::RunFlags::offline = true; }, "Connection lost", "Check your network", nullptr},
        {"a server error",
         [&] {
             server_.Set("/tunes", LoopbackServer::Reply{503, "busy"});
         },
         "Download failed", "could not be fetched", nullptr},
        {"a full disk", [] { eng::Storage::SetFaultErrno(ENOSPC); }, "Cannot save",
         "Cannot write the save folder: " + folder.string() + " (disk full)\nFree some space, then retry.",
         "download_disk_full.png"},
        {"a read-only folder", [] { eng::Storage::SetFaultErrno(EROFS); }, "Cannot save",
         "Cannot write the save folder: " + folder.string() +
             " (read-only)\nMake it writable or pick another folder, then retry.",
         nullptr},
        {"the folder is a file", [&] { eng::Storage::WriteFileAtomic(folder, "not a folder"); },
         "Cannot save",
         "Cannot write the save folder: " + folder.string() +
             " (not a folder)\nMove that file away or pick another folder, then retry.",
         nullptr},
        {"a bundle that never loads",
         [&] {
             server_.Set("/tunes",
                         LoopbackServer::Reply{200, std::string(undecodable.begin(), undecodable.end())});
         },
         "Download failed", "arrived damaged", "download_damaged.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world().Clear();
        eng::SceneManager::Reset();
        fs::remove_all(folder);
        eng::Storage::SetPersistentDataPath(folder);
        // Serving all three again also removes the broken tunes reply a previous case left on the
        // server.
        for (const char* name : {"streets", "tunes", "props"})
            Serve(name);
        logLines.clear();
        c.fault();
        AssetsManager* m = OpenScene();
        ASSERT_TRUE(m);
        eng::Ref<eng::SceneObject> dialog =
            &eng::World::Get().Find("Canvas")->transform().Find("Dialog")->gameObject();
        // The result is kept instead of asserted at once, so that the fault and the offline flag
        // below are lifted even when the dialog never opened.
        const bool opened = StepUntil([&] { return dialog->activeSelf(); }, 400);
        if (opened && c.shot) {
            EXPECT_TRUE(Shot(c.shot));
        }
        eng::Storage::SetFaultErrno(0);
        eng::RunFlags::offline = false;
        ASSERT_TRUE(opened);
        EXPECT_EQ(TextAt("Canvas/Dialog/Panel/Title"), c.title);
        EXPECT_NE(TextAt("Canvas/Dialog/Panel/Message").find(c.message), std::string::npos)
            << TextAt("Canvas/Dialog/Panel/Message");
        int reported = 0;
        for (const std::string& line : logLines)
            reported += line.find("Cannot write the save folder") != std::string::npos;
        // Three bundles are waiting, but an unwritable folder is reported once; the network and
        // damage cases must not mention it at all.
        EXPECT_EQ(reported, std::string(c.title) == "Cannot save" ? 1 : 0);

        // Mended, the retry goes through.
        fs::remove_all(folder);
        Serve("tunes");
        eng::World::Get().Find("Canvas/Dialog/Panel/Retry")->GetComponent<eng::Button>()->Press();
        ASSERT_TRUE(StepUntil([&] { return MenuOpened(); }));
        EXPECT_EQ(m->mAssetDict.size(), 4u);
    }
    eng::Storage::SetPersistentDataPath(cache_.path());
}

// The cache is filled by hand as an earlier start would have left it. The marker "3\n" matches the
// version in the manifest from SetUp, so nothing counts as outdated and the offline start needs no
// request.
TEST_F(DownloadSceneTest, WithEveryBundleCachedOfflineItLoadsStraightToTheStartMenu) {
    for (const auto& [name, assets] : bundles_) {
        const auto& b = bodies_[name];
        eng::Storage::WriteFileAtomic(AssetsManager::BundlePath(name),
                                      std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
        eng::Storage::WriteFileAtomic(AssetsManager::MarkerPath(name), "3\n");
    }
    eng::RunFlags::offline = true;
    AssetsManager* m = OpenScene();
    ASSERT_TRUE(m);
    bool counted = false;
    ASSERT_TRUE(StepUntil([&] {
        // Checked on every step, since a counter shown for a moment would be gone by the time the
        // start menu opens. rfind with position 0 asks whether the text begins with "packets:".
        counted = counted || TextAt("Canvas/Progress/PackCount").rfind("packets:", 0) == 0;
        return MenuOpened();
    }));
    EXPECT_FALSE(counted) << "no download counter";
    EXPECT_EQ(server_.TotalHits(), 0);
    EXPECT_EQ(m->mAssetDict.size(), 4u);
}

} // namespace
