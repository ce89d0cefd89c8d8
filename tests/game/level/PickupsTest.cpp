/*
 * Runs the things lying about in a level with the shipped prefabs: layout files, barrels, coins,
 * potions, bombs and explosions. SetUp installs physics, animation and tweening, since contacts,
 * clips and timed effects do the work in most tests. It also loads the prefab templates that Spawn
 * draws on. Helpers build just enough of a hero, an enemy or a foot for the colliders to meet, and
 * the tests then step frames and look at what is left. Saves and written documents go to a
 * temporary folder, and TearDown puts the static state back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/EventLog.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Storage.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/actors/Actor.h"
#include "game/assets/AssetManager.h"
#include "game/common/GameSetting.h"
#include "game/flow/GameManager2D.h"
#include "game/level/Bomb.h"
#include "game/level/Casks.h"
#include "game/level/Coin.h"
#include "game/level/Drug.h"
#include "game/level/Explosion.h"
#include "game/level/ItemManager.h"
#include "game/level/LoadLevelXml.h"
#include "game/level/Map.h"
#include "game/presentation/MainCamera.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

// An actor that remembers the heavy hits it was asked to take.
class HitRecorder : public Actor {
public:
    std::vector<int> heavyHits;
    void OnTakeBigDamage(eng::SceneObject* attacker, int val) override {
        // Notes the hit, then hands it on, so the actor still reacts as any other would.
        heavyHits.push_back(val);
        Actor::OnTakeBigDamage(attacker, val);
    }
};

class PickupsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameSetting::ResetToDefaults();
        eng::Physics2D::ResetSettings();
        eng::Physics2D::Install();
        eng::AnimatorSystem::Install();
        eng::TweenManager::Install();
        // The play-scene manager reads saved documents; they go to this test's folder.
        savedData_ = eng::Storage::PersistentDataPath();
        eng::Storage::SetPersistentDataPath(dir_.path() / "saves");
        savedRoots_ = eng::Resources::Roots();
        // The test's folder is added to the usual roots and does not replace them, so a layout
        // written by a test is found while the shipped prefabs still load.
        std::vector<std::filesystem::path> roots{dir_.path()};
        roots.insert(roots.end(), savedRoots_.begin(), savedRoots_.end());
        eng::Resources::SetRoots(roots);
        AssetManager::assetDict.clear();
        // Comes after the roots are set, because the templates are looked for under them. Prefabs
        // that a test writes later are not in the dictionary at this point.
        AssetManager::LoadTemplates("Prefabs");
    }
    void TearDown() override {
        // Tweens are stopped while the objects they move still exist; the world itself goes last.
        eng::TweenManager::KillAll();
        eng::EventLog::Close();
        AssetManager::assetDict.clear();
        eng::Resources::SetRoots(savedRoots_);
        eng::Storage::SetPersistentDataPath(savedData_);
        GameSetting::ResetToDefaults();
        WorldFixture::TearDown();
    }

    ItemManager* MakeItemManager() {
        eng::SceneObject* o =
            world().Instantiate(*eng::Resources::Load<eng::Prefab>("Prefabs/Items/ItemManager"), {});
        return o->GetComponent<ItemManager>();
    }
    GameManager2D* MakeCounter() {
        auto* m = world().CreateObject("GameManager")->AddComponent<GameManager2D>();
        // Its first frame would build the level; only its coin count is wanted here.
        m->SetEnabled(false);
        return m;
    }
    // An actor whose body collider carries `tag`, standing at pos.
    HitRecorder* MakeActor(const std::string& tag, eng::Vector3 pos) {
        eng::SceneObject* root = world().CreateObject(tag + "Actor");
        root->tag = tag;
        root->transform().SetPosition(pos);
        // No gravity, so the actor stays where the test put it however many frames run.
        root->AddComponent<eng::Rigidbody2D>()->gravityScale = 0;
        root->AddComponent<eng::Animator>();
        auto* actor = root->AddComponent<HitRecorder>();
        eng::SceneObject* body = world().CreateObject("bodyCollider", root);
        body->tag = tag;
        auto* box = body->AddComponent<eng::BoxCollider2D>();
        box->size = {0.6f, 1.3f};
        box->isTrigger = true;
        return actor;
    }
    // A hero reduced to its feet: a root without an Actor and a child trigger tagged HeroLeg, the
    // tag that collects coins and potions. The trigger is 0.6 wide, so a foot at x = 3 covers 2.7
    // to 3.3. The root is returned, not the leg.
    eng::SceneObject* MakeFoot(eng::Vector3 pos) {
        eng::SceneObject* hero = world().CreateObject("Hero");
        hero->transform().SetPosition(pos);
        hero->AddComponent<eng::Rigidbody2D>()->gravityScale = 0;
        eng::SceneObject* leg = world().CreateObject("legCollider", hero);
        leg->tag = "HeroLeg";
        auto* box = leg->AddComponent<eng::BoxCollider2D>();
        box->size = {0.6f, 0.2f};
        box->isTrigger = true;
        return hero;
    }
    eng::SceneObject* Spawn(const std::string& templateName, eng::Vector3 pos) {
        // The template is used without a check, so the name has to be one that LoadTemplates
        // found.
        return world().Instantiate(*AssetManager::TryGetTemplate(templateName), pos);
    }
    // Closes the log for good, so it belongs at the end of a test. The result is empty if the test
    // never opened the log.
    std::string Events() {
        eng::EventLog::Close();
        std::ifstream in(dir_.path() / "events.jsonl");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempDir dir_;
    std::vector<std::filesystem::path> savedRoots_;
    std::filesystem::path savedData_;
};

// ---- level layout ----

TEST_F(PickupsTest, LayoutItemsTakeRotationScaleAndSortingAsWritten) {
    // Written after SetUp loaded the templates, so placing it also shows that the loader can fetch
    // a template that is not yet in the dictionary. Its layer and order, Actor and 7, differ from
    // those in the layout, which tells kept values from written ones.
    dir_.Write("Prefabs/LayoutTest/Sign.xml",
               "<Prefab><Object name=\"LayoutTestSign\"><Component type=\"SpriteRenderer\" "
               "sortingLayerName=\"Actor\" sortingOrder=\"7\"/></Object></Prefab>");
    // Builds one Item from the parts it is given, so each case below differs from the others only
    // in what it leaves out.
    auto item = [](const std::string& transform, const std::string& sprite) {
        return "<Item name=\"LayoutTest/Sign\"><transform>" + transform + "</transform>" + sprite + "</Item>";
    };
    const std::string pos = "<position><x>2.5</x><y>-1</y><z>0</z></position>";
    const std::string one = "<scale><x>1</x><y>1</y><z>1</z></scale>";
    dir_.Write(
        "xml/level77.xml",
        "<GameObjects>" + item(pos + "<rotation><x>0</x><y>0</y><z>90</z></rotation>" + one, "") +
            item(pos + one, "<spriteRenderer><order>3</order></spriteRenderer>") +
            item(pos,
                 "<spriteRenderer><sortingLayer>ForeGround</sortingLayer><order>4</order></spriteRenderer>") +
            "</GameObjects>");
    eng::SceneObject* mapObject = world().CreateObject("Map");
    // The map stands off the origin so that world and local positions differ: an item written at
    // 2.5 must end at 2.5 in the world, not at 3.5.
    mapObject->transform().SetPosition({1, 0, 0});
    mapObject->AddComponent<Map>();
    auto* loader = world().CreateObject("LoadLevelXml")->AddComponent<LoadLevelXml>();
    loader->curLevelId = 77;
    loader->LoadXML();

    const auto& placed = mapObject->children();
    // The loop below indexes the table by item, so a wrong count has to stop the test here.
    ASSERT_EQ(placed.size(), 3u);
    struct Expect {
        float rotZ;
        eng::Vector3 scale;
        const char* layer;
        int order;
    };
    const Expect table[] = {
        {90, {1, 1, 1}, "Actor", 7},     // a quarter turn about the view axis
        {0, {1, 1, 1}, "Actor", 7},      // an order alone keeps the template's sorting
        {0, {0, 0, 0}, "ForeGround", 4}, // no scale written: zero scale
    };
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(i);
        const eng::Transform& t = placed[i]->transform();
        EXPECT_NEAR(t.position().x, 2.5f, 1e-5f) << "world position kept under the map";
        EXPECT_NEAR(t.position().y, -1, 1e-5f);
        EXPECT_NEAR(t.localEulerAngles.z, table[i].rotZ, 1e-4f);
        EXPECT_EQ(t.localScale, table[i].scale);
        auto* sr = placed[i]->GetComponent<eng::SpriteRenderer>();
        EXPECT_EQ(sr->sortingLayerName, table[i].layer);
        EXPECT_EQ(sr->sortingOrder, table[i].order);
    }
}

TEST_F(PickupsTest, LayoutStopsAtAMissingTemplateAndKeepsWhatCameBefore) {
    dir_.Write("Prefabs/LayoutTest/Post.xml", "<Prefab><Object name=\"LayoutTestPost\"/></Prefab>");
    dir_.Write("xml/level78.xml",
               "<GameObjects><Item name=\"LayoutTest/Post\"/><Item name=\"LayoutTest/None\"/>"
               "<Item name=\"LayoutTest/Post\"/></GameObjects>");
    auto* loader = world().CreateObject("LoadLevelXml")->AddComponent<LoadLevelXml>();
    loader->curLevelId = 78;
    EXPECT_ANY_THROW(loader->LoadXML());
    // Objects made without a tag carry "Untagged", so this counts everything in the world. The
    // third item has a good template, but it comes after the missing one and is never placed.
    EXPECT_EQ(world().FindAllWithTag("Untagged").size(), 2u) << "the loader and the first post";
}

TEST_F(PickupsTest, EveryShippedLayoutPlacesItsProps) {
    for (int level = 0; level <= 12; ++level) {
        SCOPED_TRACE(level);
        // Without this, barrels from the level before would satisfy the check for a level that
        // places none.
        world().Clear();
        auto* loader = world().CreateObject("LoadLevelXml")->AddComponent<LoadLevelXml>();
        loader->curLevelId = level;
        EXPECT_NO_THROW(loader->LoadXML());
        Frames(1);
        EXPECT_FALSE(world().FindAllWithTag("Casks").empty());
    }
}

// ---- barrels ----

TEST_F(PickupsTest, BarrelPiecesTakeTheirLayerFromTheBarrelsDepth) {
    struct Case {
        float y;
        const char* layer;
    };
    // The lines lie at -2.0 and -0.7, and a barrel exactly on one already counts as beyond it. At
    // or below -2.0 the pieces go to the front, at or above -0.7 to the back.
    const Case table[] = {
        {-2.0f, "ForeGround"}, {-2.1f, "ForeGround"}, {-0.7f, "BackGround"}, {-0.5f, "BackGround"}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.y);
        eng::SceneObject* barrel = Spawn("Casks", {0, c.y, 0});
        // Pieces start on the actors' layer here, so that keeping and moving differ.
        for (eng::SceneObject* child : barrel->children())
            child->GetComponent<eng::SpriteRenderer>()->sortingLayerName = "Actor";
        // The barrel chooses the layer in its first frame, which is why the pieces could be
        // changed after the spawn and before this.
        Frames(1);
        for (eng::SceneObject* child : barrel->children())
            EXPECT_EQ(child->GetComponent<eng::SpriteRenderer>()->sortingLayerName, c.layer) << child->name;
    }
    // Neither line is reached at -1.5, so the pieces keep the template's layer; here they were not
    // changed beforehand.
    eng::SceneObject* middle = Spawn("Casks", {0, -1.5f, 0});
    Frames(1);
    for (eng::SceneObject* child : middle->children())
        EXPECT_EQ(child->GetComponent<eng::SpriteRenderer>()->sortingLayerName, "BackGround")
            << "between the lines the template's layer stays";
}

TEST_F(PickupsTest, ABlowBreaksOnlyTheBarrelItReachesAndOnlyOnce) {
    ItemManager* items = MakeItemManager();
    eng::SceneObject* struck = Spawn("Casks", {0, -1.5f, 0});
    eng::SceneObject* beside = Spawn("Casks", {1, -1.5f, 0});
    Frames(1);
    ASSERT_EQ(items->GetCasksList().size(), 2u);
    EXPECT_TRUE(struck->SendMessage("Breake"));
    // The broken barrel still receives the message, so this is true as well; the second blow must
    // simply have no further effect.
    EXPECT_TRUE(struck->SendMessage("Breake"));
    EXPECT_TRUE(struck->GetComponent<Casks>()->isBreake);
    EXPECT_FALSE(beside->GetComponent<Casks>()->isBreake);
    // Reads as null once the object is destroyed, where the plain pointer would be left dangling.
    eng::Ref<eng::SceneObject> gone(struck);
    Frames(60);
    EXPECT_FALSE(gone) << "the breaking clip ends in DestroyThis";
    // The list keeps its places: the broken barrel's entry turns null and the other stays at index
    // 1. Code that walks the list has to allow for such gaps.
    EXPECT_FALSE(items->GetCasksList()[0]) << "readers see the broken barrel as missing";
    EXPECT_TRUE(items->GetCasksList()[1]);
    // A barrel may drop a bomb or a potion, so both kinds are counted and only their sum is
    // checked. A second drop from the second blow would make it 2.
    const size_t bombs =
        world().FindObjectsOfType<Explosion>(true).size() + world().FindObjectsOfType<Bomb>().size();
    const size_t potions = world().FindObjectsOfType<Drug>().size();
    EXPECT_EQ(bombs + potions, 1u) << "one drop for one barrel, however often it was struck";
}

// ---- coins ----

TEST_F(PickupsTest, CoinsArePulledBackWithinReach) {
    auto* cam = world().CreateObject("Main Camera")->AddComponent<MainCamera>();
    // The two camera points set the reach for coins, which extends 4 beyond each: from 0 - 4 = -4
    // to 25.59 + 4 = 29.59.
    cam->leftPoint = {0, 0, -10};
    cam->rightPoint = {25.59f, 0, -10};
    struct Case {
        eng::Vector3 at;
        eng::Vector3 placed;
    };
    // Depth is held between -2.0 and -0.5 as well, and z is set to 0, which the first case shows
    // by starting at z = 3.
    const Case table[] = {
        {{30.59f, -1, 3}, {29.59f, -1, 0}},       // 5 right of rightPoint: 4 right of it
        {{-5, -1, 0}, {-4, -1, 0}},               // past the left end
        {{10, -2.5f, 0}, {10, -2.0f, 0}},         // in front of the band
        {{10, 0.3f, 0}, {10, -0.5f, 0}},          // behind it
        {{29.59f, -0.5f, 0}, {29.59f, -0.5f, 0}}, // on the limits: stays
    };
    for (const Case& c : table) {
        eng::SceneObject* coin = Spawn("coin", c.at);
        // The coin corrects its own position in its first frame, so its place is read only
        // afterwards.
        Frames(1);
        const eng::Vector3 p = coin->transform().position();
        EXPECT_NEAR(p.x, c.placed.x, 1e-4f) << c.at.x;
        EXPECT_NEAR(p.y, c.placed.y, 1e-4f) << c.at.y;
        EXPECT_EQ(p.z, 0);
    }
}

TEST_F(PickupsTest, TheHerosFootCollectsCoinsIntoTheCount) {
    GameManager2D* counter = MakeCounter();
    ItemManager* items = MakeItemManager();
    eng::Ref<eng::SceneObject> first(items->SpawnCoin({3, -1.2f, 0}, 12));
    eng::Ref<eng::SceneObject> second(items->SpawnCoin({3.1f, -1.2f, 0}, 5));
    eng::Ref<eng::SceneObject> far(items->SpawnCoin({8, -1.2f, 0}, 100));
    // The by-name form that enemies use.
    world().Find("ItemManager")->SendMessage("SpawnCoin", std::string("-2 -1.2 0 7"));
    Frames(2);
    // Two frames without a hero: the coins must not count themselves before a foot touches them.
    EXPECT_EQ(counter->myMoney, 0);
    MakeFoot({3, -1.2f, 0});
    Frames(3);
    // The foot reaches the coins at 3 and 3.1, so 12 + 5 = 17. The one worth 100 at x = 8 and the
    // one worth 7 at x = -2 stay on the ground.
    EXPECT_EQ(counter->myMoney, 17);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(far) << "out of reach of the feet";
    EXPECT_EQ(world().FindObjectsOfType<Coin>().size(), 2u) << "the far coin and the named one";
}

TEST_F(PickupsTest, OtherCollidersDoNotCollectCoins) {
    GameManager2D* counter = MakeCounter();
    ItemManager* items = MakeItemManager();
    eng::Ref<eng::SceneObject> coin(items->SpawnCoin({0, -1.2f, 0}, 9));
    // Stands right on the coin with a trigger of its own, but that trigger is tagged Hero and not
    // HeroLeg.
    MakeActor("Hero", {0, -1.2f, 0});
    Frames(3);
    EXPECT_TRUE(coin) << "a body collider is not the feet";
    EXPECT_EQ(counter->myMoney, 0);
}

// ---- potions ----

TEST_F(PickupsTest, APotionIsPickedUpOnlyAfterItHasLain) {
    ASSERT_TRUE(eng::EventLog::Open((dir_.path() / "events.jsonl").string()));
    MakeCounter();
    ItemManager* items = MakeItemManager();
    // The second argument picks the kind of potion; 2 gives the one logged as 3003 below.
    eng::Ref<eng::SceneObject> potion(items->SpwanItem({0, -1.2f, 0}, 2));
    ASSERT_TRUE(potion);
    // The foot is on the potion from the start and never leaves, so the pick-up must not depend on
    // stepping off and on again.
    MakeFoot({0, -1.2f, 0});
    Frames(10); // 0.17 s
    EXPECT_TRUE(potion) << "not during its first 0.2 s";
    // Sixteen frames in all are about 0.27 s, past the 0.2 s wait.
    Frames(6);
    EXPECT_FALSE(potion);
    EXPECT_NE(Events().find("\"event\":\"pickup\",\"item\":\"drug\",\"id\":3003"), std::string::npos);
}

TEST_F(PickupsTest, PotionLayerFollowsItsDepth) {
    struct Case {
        float y;
        const char* layer;
    };
    // The line is at -0.6, which still counts as the back; -0.61 is already in front. The order
    // within the layer is 3 on either side.
    for (const Case& c : {Case{-0.6f, "BackGround"}, Case{-0.61f, "ForeGround"}, Case{-1.8f, "ForeGround"}}) {
        eng::SceneObject* potion = Spawn("Drug3001", {0, c.y, 0});
        Frames(2);
        auto* sr = potion->children()[0]->GetComponent<eng::SpriteRenderer>();
        EXPECT_EQ(sr->sortingLayerName, c.layer) << c.y;
        EXPECT_EQ(sr->sortingOrder, 3);
    }
}

// ---- explosions ----

TEST_F(PickupsTest, AnExplosionKnocksDownHeroAndEnemyAlike) {
    // Two actors stand 0.3 to either side of the blast and a third 6 away, so the hits show both
    // its reach and that it takes no side.
    HitRecorder* hero = MakeActor("Hero", {-0.3f, -1.2f, 0});
    HitRecorder* enemy = MakeActor("Enemy", {0.3f, -1.2f, 0});
    HitRecorder* away = MakeActor("Enemy", {6, -1.2f, 0});
    Frames(1);
    Spawn("explosion", {0, -1.2f, 0});
    // The actors stay inside the blast for many steps, and the lists must still hold a single hit
    // of 20 each.
    Frames(10);
    EXPECT_EQ(hero->heavyHits, std::vector<int>{20});
    EXPECT_EQ(enemy->heavyHits, std::vector<int>{20}) << "once per contact, not every step";
    EXPECT_TRUE(away->heavyHits.empty());
}

TEST_F(PickupsTest, ABarrelsBombGoesOffOnItsOwn) {
    HitRecorder* hero = MakeActor("Hero", {0.2f, -1.2f, 0});
    // Nobody strikes or touches off the bomb; it is spawned and left alone, so its own fuse has to
    // set off the blast.
    eng::Ref<eng::SceneObject> bomb(Spawn("bomb", {0, -1.2f, 0}));
    Frames(110); // 1.83 s: the 1.2 s fuse, the 0.5 s blast, both gone
    EXPECT_EQ(hero->heavyHits, std::vector<int>{20});
    EXPECT_FALSE(bomb);
    EXPECT_TRUE(world().FindObjectsOfType<Explosion>(true).empty());
}

} // namespace
