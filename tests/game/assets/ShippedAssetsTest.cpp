/*
 * Checks the data the game ships with instead of made-up samples. Each of the first three tests
 * parses a document through BuiltInDocs::GetXmlDoc; two of them then hold its entries against the
 * files in the streaming assets folder. A null document ends the test with the loader's error
 * text, so the loops run only on a parsed document. The last test takes the failure path.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <set>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Storage.h"
#include "game/assets/BuiltInDocs.h"
#include "support/WorldFixture.h"

namespace {

class ShippedAssetsTest : public WorldFixture {};

TEST_F(ShippedAssetsTest, TheTipsAreADozenOrMoreAndNoneIsEmpty) {
    std::string error;
    auto doc = BuiltInDocs::GetXmlDoc("Tips", error);
    ASSERT_TRUE(doc) << error;
    // A set, so a repeated tip counts once and twelve different ones are needed.
    std::set<std::string> tips;
    for (const pugi::xpath_node& n : doc->select_nodes("/Infos/Info")) {
        std::string tip = n.node().attribute("tip").as_string();
        // as_string gives "" for an absent attribute too, so an Info without a tip fails here.
        EXPECT_FALSE(tip.empty());
        tips.insert(tip);
    }
    EXPECT_GE(tips.size(), 12u);
}

TEST_F(ShippedAssetsTest, EveryManifestAssetIsInItsPackedBundle) {
    std::string error;
    auto doc = BuiltInDocs::GetXmlDoc("AssetBundles", error);
    ASSERT_TRUE(doc) << error;
    auto bundles = doc->select_nodes("/Infos/bundle");
    ASSERT_GE(bundles.size(), 2u);
    std::set<std::string> names;
    for (const pugi::xpath_node& b : bundles) {
        const std::string name = b.node().attribute("bundleName").as_string();
        SCOPED_TRACE(name);
        names.insert(name);
        auto bundle = eng::AssetBundle::LoadFromFile(
            eng::Storage::StreamingAssetsPath() / (name + ".assetbundle"), error);
        // Stops at a bundle that did not load, since the loop below calls through the pointer.
        ASSERT_TRUE(bundle) << error;
        for (pugi::xml_node a : b.node().children("asset"))
            EXPECT_TRUE(bundle->Contains(a.attribute("assetName").as_string()))
                << a.attribute("assetName").value();
    }
    EXPECT_TRUE(names.count("maps") && names.count("music"));
}

TEST_F(ShippedAssetsTest, EveryListedScrambledAssetIsShipped) {
    std::string error;
    auto doc = BuiltInDocs::GetXmlDoc("url", error);
    ASSERT_TRUE(doc) << error;
    auto infos = doc->select_nodes("/Infos/Info");
    // An empty list would otherwise pass the loop with nothing checked.
    ASSERT_GE(infos.size(), 1u);
    for (const pugi::xpath_node& n : infos)
        EXPECT_TRUE(
            eng::Storage::Exists(eng::Storage::StreamingAssetsPath() / n.node().attribute("url").as_string()))
            << n.node().attribute("url").value();
}

TEST_F(ShippedAssetsTest, AMissingOrMalformedDocumentIsNamed) {
    std::string error;
    EXPECT_FALSE(BuiltInDocs::GetXmlDoc("NoSuchDocument", error));
    EXPECT_NE(error.find("xml/NoSuchDocument"), std::string::npos);
}

} // namespace
