/*
 * Checks how object templates are read from prefab XML, copied into a world and then tracked as
 * characters or as named assets. Each test writes small prefab documents into a temporary resource
 * folder and has AssetManager load them into the static assetDict, from which copies are spawned.
 * Since the dictionary and the resource roots are shared by the whole process, the fixture clears
 * the one and restores the other around each test. CharacterManager also has a shared instance, so
 * in the character test the order in which the managers are created matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "game/actors/ACTHero.h"
#include "game/actors/ACTHeroData.h"
#include "game/actors/CharacterManager.h"
#include "game/assets/AssetManager.h"
#include "game/assets/AssetsHelper.h"
#include "game/common/Tags.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

// The arguments are pasted into the XML unescaped, so a name or tag must not hold quotes or angle
// brackets, while comps is meant to be ready-made Component elements.
std::string PrefabXml(const std::string& name, const std::string& tag = "Untagged",
                      const std::string& comps = "") {
    return "<Prefab><Object name=\"" + name + "\" tag=\"" + tag + "\">" + comps + "</Object></Prefab>";
}

class TemplatesTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Taken before SetRoot puts the temporary folder in place; read any later, TearDown would
        // restore that folder instead of the earlier roots.
        savedRoot_ = eng::Resources::Roots();
        eng::Resources::SetRoot(dir_.path());
        // A template left behind in this static dictionary would make the same name in the next
        // test count as a duplicate, and several tests here use Crate.
        AssetManager::assetDict.clear();
    }
    void TearDown() override {
        AssetManager::assetDict.clear();
        eng::Resources::SetRoots(savedRoot_);
        WorldFixture::TearDown();
    }
    TempDir dir_;
    std::vector<std::filesystem::path> savedRoot_;
};

TEST_F(TemplatesTest, DuplicateNameStopsTheAddsAndMissingNamesLog) {
    // Loaded in path order: a_first, b_dup (same name as a_first), c_last.
    dir_.Write("Prefabs/a_first.xml", PrefabXml("Crate"));
    dir_.Write("Prefabs/Sub/b_dup.xml", PrefabXml("Crate"));
    dir_.Write("Prefabs/c_last.xml", PrefabXml("Coin"));
    // One template gets in: a_first adds Crate, b_dup repeats the name and ends the adding, so
    // Coin in c_last is not reached.
    EXPECT_EQ(AssetManager::LoadTemplates("Prefabs"), 1);
    EXPECT_TRUE(AssetManager::TryGetTemplate("Crate"));
    EXPECT_FALSE(AssetManager::TryGetTemplate("Coin")) << "templates after the duplicate are not added";
    EXPECT_TRUE(Logged("Coin is null!"));
    // An unknown name gives null and a log entry rather than an exception, so a caller has to
    // check what Spawn returns.
    EXPECT_EQ(AssetManager::Spawn("Nothing"), nullptr);
    EXPECT_TRUE(Logged("Nothing is null!"));
}

TEST_F(TemplatesTest, SpawnPlacesANewInstanceEveryTime) {
    dir_.Write("Prefabs/crate.xml", PrefabXml("Crate"));
    AssetManager::LoadTemplates("Prefabs");
    eng::SceneObject* parent = world().CreateObject("Holder");
    // The parent stands away from the origin to tell world from local coordinates. Spawning at (3,
    // 4) must end at world (3, 4, 0); were the position taken as local to the parent, it would be
    // (13, 4, 0).
    parent->transform().localPosition = {10, 0, 0};
    eng::SceneObject* a = AssetManager::Spawn("Crate", {1, 2});
    eng::SceneObject* b = AssetManager::Spawn("Crate", {3, 4}, {0, 0, 90}, &parent->transform());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform().position(), eng::Vector3(1, 2, 0));
    EXPECT_EQ(b->parent(), parent);
    EXPECT_EQ(b->transform().position(), eng::Vector3(3, 4, 0));
    EXPECT_FLOAT_EQ(b->transform().rotationZ(), 90);
}

TEST_F(TemplatesTest, TheManagerSurvivesSceneChanges) {
    dir_.Write("Prefabs/crate.xml", PrefabXml("Crate"));
    eng::SceneObject* holder = world().CreateObject("AssetManager");
    // There is no LoadTemplates call in this test: adding the component is enough to make Crate
    // available.
    holder->AddComponent<AssetManager>();
    EXPECT_TRUE(AssetManager::TryGetTemplate("Crate"));
    EXPECT_EQ(AssetManager::Instance(), holder->GetComponent<AssetManager>());
    eng::Ref<eng::SceneObject> ref(holder);
    // An ordinary object serves as the control. Its reference must turn false after the unload,
    // which proves that scene objects really were removed while the manager's holder stayed.
    eng::Ref<eng::SceneObject> other(world().CreateObject("SceneThing"));
    world().UnloadSceneObjects();
    EXPECT_TRUE(ref);
    EXPECT_FALSE(other);
}

TEST_F(TemplatesTest, CharacterListsKeepHeroOutOfTheEnemies) {
    dir_.Write(
        "Prefabs/hero.xml",
        PrefabXml("HeroTemplate", "Hero", "<Component type=\"ACTHero\"/><Component type=\"ACTHeroData\"/>"));
    dir_.Write("Prefabs/thug.xml", PrefabXml("Thug", "Enemy", "<Component type=\"Actor\"/>"));
    dir_.Write("Prefabs/barrel.xml", PrefabXml("Barrel", "Casks", "<Component type=\"Actor\"/>"));
    AssetManager::LoadTemplates("Prefabs");
    // The same template is entered under a second key while its own name stays HeroTemplate, so
    // the name check below can tell a name set by SpawnHero from one copied off the template.
    AssetManager::assetDict["Hero"] = AssetManager::assetDict["HeroTemplate"];

    auto* first = world().CreateObject("CM")->AddComponent<CharacterManager>();
    auto* second = world().CreateObject("CM2")->AddComponent<CharacterManager>();
    second->InitShare();
    EXPECT_EQ(CharacterManager::share(), first) << "a second manager does not replace a live first";

    eng::SceneObject* hero = first->SpawnHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name, "Hero") << "named Hero whatever the template is called";
    EXPECT_EQ(hero->transform().position(), eng::Vector3(-3.28f, -1.25f, 0));
    EXPECT_TRUE(first->currentACTHero);
    EXPECT_TRUE(first->currentHeroData);

    eng::SceneObject* thug = AssetManager::Spawn("Thug");
    eng::SceneObject* barrel = AssetManager::Spawn("Barrel");
    first->AddCharacter(thug);
    first->AddCharacter(barrel);
    // Three characters although only two were added by hand, because SpawnHero registers the hero
    // itself. The barrel is tagged Casks and still lands among the enemies, so that list holds two
    // and the actor list three.
    EXPECT_EQ(first->GetCharacterList().size(), 3u);
    ASSERT_EQ(first->GetEnemyList().size(), 2u);
    EXPECT_EQ(first->GetActorLsit().size(), 3u);
    EXPECT_EQ(first->GetEnemyList()[0].get(), thug);

    first->RemoveCharacter(thug);
    first->RemoveCharacter(barrel); // neither "Hero" nor "Enemy": stays in the enemy list
    world().Destroy(thug);
    world().Destroy(barrel);
    // A frame has to run so that the destroyed objects are really gone before the references to
    // them are read.
    Frames(1);
    EXPECT_EQ(first->GetCharacterList().size(), 1u);
    // The entry left is the barrel's. The thug was taken out of index 0 and the barrel moved down,
    // so the size of this list can exceed the number of living enemies.
    ASSERT_EQ(first->GetEnemyList().size(), 1u);
    EXPECT_FALSE(first->GetEnemyList()[0]) << "a dead entry that readers skip";
    ASSERT_EQ(first->GetActorLsit().size(), 3u) << "the actor list is not pruned";
    // Entries keep the order hero, thug, barrel, so index 1 is the dead thug.
    EXPECT_FALSE(first->GetActorLsit()[1]);

    world().Destroy(&first->gameObject());
    Frames(1);
    // This is the call that was refused while first was alive; now it lets second take over.
    second->InitShare();
    EXPECT_EQ(CharacterManager::share(), second) << "a destroyed holder no longer counts";
}

TEST_F(TemplatesTest, AssetsHelperRefusesRepeatedNames) {
    dir_.Write("Prefabs/crate.xml", PrefabXml("Crate"));
    AssetManager::LoadTemplates("Prefabs");
    auto* helper = world().CreateObject("Helper")->AddComponent<AssetsHelper>();
    EXPECT_EQ(AssetsHelper::share(), helper);
    EXPECT_TRUE(helper->SaveAssets("crate", eng::AnyAsset(AssetManager::TryGetTemplate("Crate"))));
    EXPECT_TRUE(helper->SaveAssets("text", eng::AnyAsset(std::make_shared<std::string>("hello"))));
    // Names are unique across asset types: a string is refused under a name that a template
    // already holds, and the count stays at 2.
    EXPECT_FALSE(helper->SaveAssets("crate", eng::AnyAsset(std::make_shared<std::string>("again"))));
    EXPECT_EQ(helper->GetAssetListCount(), 2);
    // Each accepted asset adds an entry here too, so index 0 belongs to the template and index 1
    // to the string.
    ASSERT_EQ(helper->objects.size(), 2u);
    EXPECT_TRUE(helper->objects[0]);
    EXPECT_FALSE(helper->objects[1]) << "an asset that is not a template leaves an empty entry";
    EXPECT_TRUE(helper->GetObjectByName("text").Is<std::string>());
    // An unknown name yields an empty asset that tests as false.
    EXPECT_FALSE(helper->GetObjectByName("missing"));
}

} // namespace
