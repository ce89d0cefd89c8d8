/*
 * Checks how game code gets an asset by name: from the dictionary of a running AssetsManager when
 * the entry is there and has the right type, otherwise from the built-in resources. The tests fill
 * mAssetDict by hand on a disabled manager, so no download or manifest is involved. The last test
 * follows the same lookup through Map and BgmManager, which do it when their objects become
 * active.
 */
#include <gtest/gtest.h>

#include "engine/bundle/RawAsset.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "game/assets/AssetsManager.h"
#include "game/assets/BundledAsset.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

class BundledAssetTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        saved_ = eng::Resources::Roots();
        // The built-in picture is 10 pixels wide and the bundled one in the tests 20, so the width
        // alone tells which was returned.
        res_.Write(
            "Sprites/Map/street.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)");
        eng::Resources::SetRoot(res_.path());
    }
    void TearDown() override {
        // Emptied before the old roots return, so that a picture loaded from this temporary folder
        // is not handed to a later test.
        eng::Resources::ClearCache();
        eng::Resources::SetRoots(saved_);
        WorldFixture::TearDown();
    }
    // A manager that holds the assets without running its download.
    AssetsManager* Manager() {
        // Disabled in the same step that creates it, before a frame can run its start.
        auto* m = world().CreateObject("AssetsManager")->AddComponent<AssetsManager>();
        m->SetEnabled(false);
        return m;
    }

    TempDir res_;
    std::vector<std::filesystem::path> saved_;
};

// Each row sets up the dictionary, asks for "street" with a fallback path and names the expected
// source. An entry of another type counts as absent: a RawAsset under "street" still yields the
// built-in sprite. With neither source the result is empty.
TEST_F(BundledAssetTest, TakesTheBundledAssetElseTheBuiltInOne) {
    auto bundled = eng::Sprite::FromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="20" height="20"/></svg>)",
        "street");
    struct Case {
        const char* what;
        bool manager;
        const char* stored; // what the dictionary holds under "street": "sprite", "raw" or nothing
        const char* fallback;
        const char* expect; // "bundled", "builtin" or "none"
    };
    const Case cases[] = {
        {"loaded from the bundle", true, "sprite", "Sprites/Map/street", "bundled"},
        {"not loaded yet", true, "", "Sprites/Map/street", "builtin"},
        {"no manager in this run", false, "", "Sprites/Map/street", "builtin"},
        {"loaded, but of another type", true, "raw", "Sprites/Map/street", "builtin"},
        {"not loaded and no fallback", true, "", "", "none"},
        {"a fallback that does not exist", true, "", "Sprites/Map/nowhere", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also removes the manager of the previous row, which the row without a manager depends
        // on.
        world().Clear();
        if (c.manager) {
            AssetsManager* m = Manager();
            if (std::string(c.stored) == "sprite") m->mAssetDict.emplace("street", eng::AnyAsset(bundled));
            if (std::string(c.stored) == "raw")
                m->mAssetDict.emplace("street", eng::AnyAsset(std::make_shared<eng::RawAsset>()));
        }
        auto got = BundledAsset::Get<eng::Sprite>("street", c.fallback);
        const std::string expect = c.expect;
        if (expect == "none") {
            EXPECT_FALSE(got);
        } else {
            ASSERT_TRUE(got);
            // Compares the pointers: a bundled result must be the very object in the dictionary,
            // not an equal copy.
            EXPECT_EQ(got == bundled, expect == "bundled");
            EXPECT_EQ(got->width, expect == "bundled" ? 20 : 10);
        }
    }
}

// Unlike Get, Find takes no type and no fallback, so without a manager or an exact match the
// result is empty.
TEST_F(BundledAssetTest, FindGivesTheEntryOfAnyType) {
    EXPECT_FALSE(BundledAsset::Find("street")) << "no manager";
    AssetsManager* m = Manager();
    m->mAssetDict.emplace("notes", eng::AnyAsset(std::make_shared<eng::RawAsset>()));
    EXPECT_TRUE(BundledAsset::Find("notes").Is<eng::RawAsset>());
    EXPECT_FALSE(BundledAsset::Find("Notes")) << "names match exactly";
}

} // namespace

#include "engine/audio/AudioClip.h"
#include "game/level/Map.h"
#include "game/presentation/BgmManager.h"

namespace {

TEST_F(BundledAssetTest, MapAndMusicTakeDownloadedPicturesAndClips) {
    auto builtIn = eng::Resources::Load<eng::Sprite>("Sprites/Map/street");
    auto downloaded = eng::Sprite::FromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="20" height="20"/></svg>)",
        "map_street_02");
    AssetsManager* m = Manager();
    m->mAssetDict.emplace("map_street_02", eng::AnyAsset(downloaded));
    auto clip = std::make_shared<eng::AudioClip>("win", "win.wav");
    m->mAssetDict.emplace("win", eng::AnyAsset(clip));

    eng::SceneObject* mapObject = world().CreateObject("MapHolder");
    // Both objects are inactive while their components are added and filled. Activating them at
    // the end runs the lookup with the names and the dictionary already in place.
    mapObject->SetActive(false);
    auto* map = mapObject->AddComponent<Map>();
    map->mapSprites = {builtIn, builtIn};
    // Names and pictures are paired by index. map_street_01 is not in the dictionary, so slot 0
    // keeps its picture; map_street_02 is, so slot 1 is replaced.
    map->bundledSprites = {"map_street_01", "map_street_02"};
    eng::SceneObject* musicObject = world().CreateObject("Music");
    musicObject->SetActive(false);
    auto* music = musicObject->AddComponent<BgmManager>();
    mapObject->SetActive(true);
    musicObject->SetActive(true);

    EXPECT_EQ(map->mapSprites[0], builtIn) << "not downloaded: the built-in picture stays";
    EXPECT_EQ(map->mapSprites[1], downloaded);
    EXPECT_EQ(music->winMusic, clip);
    EXPECT_FALSE(music->menuMusic) << "nothing downloaded and nothing authored";
}

} // namespace
