/*
 * Sets up a complete knapsack scene and offers ways to act on it and read the result. Data goes
 * from seeded documents through Build into the records, the manager and the windows, and comes
 * back through Saved once a test has made the game write. Drag and Tap work in screen coordinates
 * through the event system, so they depend on where the grids lie at that moment. Screen size,
 * settings, tweens, pointer state and the save path are shared by the whole process, so SetUp and
 * TearDown reset them around each test.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Storage.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/ACTHeroData.h"
#include "game/actors/CharacterManager.h"
#include "game/common/GameSetting.h"
#include "game/data/HeroInfoManager2D.h"
#include "game/data/SkillManager2D.h"
#include "game/data/XmlManager.h"
#include "game/flow/GameManager2D.h"
#include "game/knapsack/AttrWindow2D.h"
#include "game/knapsack/HeroControl2D.h"
#include "game/knapsack/Knapsack.h"
#include "game/knapsack/PackGrid.h"
#include "game/knapsack/PackItem.h"
#include "game/knapsack/PackWindow.h"
#include "game/knapsack/ShopItem2D.h"
#include "game/knapsack/ShopWindow2D.h"
#include "game/knapsack/ShortCutController.h"
#include "game/knapsack/SkillItem2D.h"
#include "game/knapsack/SkillShortcut2D.h"
#include "game/knapsack/SkillWindow2D.h"
#include "game/presentation/Dialogue.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

// The knapsack panel and the quick-slot bar from the shipped prefabs, over the records,
// a coin-keeping manager, the hero's vitals and three skill shortcuts. Saves go to a folder
// of the test's own; documents may be seeded there before Build().
class KnapsackFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Has to be read before the next line replaces the path, or TearDown would have nothing to
        // put back.
        savedData_ = eng::Storage::PersistentDataPath();
        eng::Storage::SetPersistentDataPath(dir_.path() / "saves");
        // An output stream does not create folders, so without this Seed would write nothing and
        // give no error.
        std::filesystem::create_directories(dir_.path() / "saves");
        GameSetting::ResetToDefaults();
        // A fixed screen size keeps coordinates, such as a drop at x 640, the same on any machine.
        eng::Canvas::SetScreenSizeOverride({1280, 720});
        eng::EventSystem::Get().Reset();
        eng::TweenManager::Install();
        // Tweens left by an earlier test would otherwise go on moving objects in this one.
        eng::TweenManager::KillAll();
    }
    void TearDown() override {
        // Stopped before the world goes, so that no tween is left pointing at an object of it.
        eng::TweenManager::KillAll();
        WorldFixture::TearDown();
        eng::EventSystem::Get().Reset();
        eng::Canvas::SetScreenSizeOverride({0, 0});
        GameSetting::ResetToDefaults();
        // Put back last: objects may save while they are destroyed, and those saves must still
        // land in the test's folder.
        eng::Storage::SetPersistentDataPath(savedData_);
    }

    void Seed(const std::string& doc, const std::string& xml) {
        // The stream is a temporary, closed at the end of the statement, so the document is
        // complete on disk before Build reads it. Seeding the same name again replaces it.
        std::ofstream(dir_.path() / "saves" / (doc + ".xml")) << xml;
    }
    // Gives an empty string when the document was never written.
    std::string Saved(const std::string& doc) {
        std::ifstream in(dir_.path() / "saves" / (doc + ".xml"));
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static std::string Skills(const std::string& rows) { return "<Infos>" + rows + "</Infos>"; }
    static std::string Skill(int id, int bs, int ls, int bm) {
        return "<skill id=\"" + std::to_string(id) + "\" BS=\"" + std::to_string(bs) + "\" LS=\"" +
               std::to_string(ls) + "\" name=\"S" + std::to_string(id) + "\" CMV=\"10\" CT=\"5\" BM=\"" +
               std::to_string(bm) + "\" atkPoint=\"2\"/>";
    }
    // The costs are fixed: 2 coins for a health point, 3 for mana, 15 for attack and 25 for
    // defence. The sums in the attribute tests rest on these.
    void SeedHero(int hp, int mp, int atk, int def, int money) {
        Seed("HeroInfo", "<Infos><Info hp=\"" + std::to_string(hp) + "\" mp=\"" + std::to_string(mp) +
                             "\" atk=\"" + std::to_string(atk) + "\" def=\"" + std::to_string(def) +
                             "\" CHM=\"2\" CMM=\"3\" CAM=\"15\" CDM=\"25\" money=\"" + std::to_string(money) +
                             "\"/></Infos>");
    }

    // The order matters: the records exist before the manager takes its coins from them, the hero
    // and the shortcuts before the panel is made, and the window pointers are fetched once the
    // panel is there. It may run again after the world is cleared. Without the quick bar, bar is
    // left as it was, which is null on a first build.
    void Build(bool withQuickBar = true) {
        for (const char* doc : {"HeroInfo", "SkillInfo", "DrugInfo", "KnapsackInfo", "MapInfo"})
            XmlManager::GetXml(doc, "/Infos/*", false);
        canvas = world().CreateObject("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        eng::SceneObject* box = world().CreateObject("Dialogue", canvas);
        box->AddComponent<eng::RectTransform>();
        // Made before the Dialogue component, so the text is there whenever the component looks
        // for it. Notice() reads it.
        world().CreateObject("tips", box)->AddComponent<eng::Text>();
        dialogue = box->AddComponent<Dialogue>();
        records = world().CreateObject("HeroInfoManager2D")->AddComponent<HeroInfoManager2D>();
        skills = world().CreateObject("SkillManager2D")->AddComponent<SkillManager2D>();
        skills->sprite_skill1 = "Sprites/Game/Skills/2001";
        skills->sprite_skill2 = "Sprites/Game/Skills/2002";
        skills->sprite_skill3 = "Sprites/Game/Skills/2003";
        skills->sprite_skill_null = "Sprites/Game/Skills/null";
        manager = world().CreateObject("GameManager")->AddComponent<GameManager2D>();
        manager->SetEnabled(false); // coins and the knapsack buttons only, no level
        // With the manager disabled, its coins are copied here from the record.
        manager->myMoney = records->GetHeroInfo().money;
        characters = world().CreateObject("CharacterManager")->AddComponent<CharacterManager>();
        hero = world().CreateObject("Hero")->AddComponent<ACTHeroData>();
        characters->currentHeroData = hero;
        eng::SceneObject* hud = world().CreateObject("BattleButtons", canvas);
        hud->AddComponent<eng::RectTransform>();
        control = hud->AddComponent<HeroControl2D>();
        // Three empty skill buttons, each with its mask and countdown text in place before the
        // shortcut component is added.
        for (int id : {2001, 2002, 2003}) {
            eng::SceneObject* o = world().CreateObject("Skill" + std::to_string(id), hud);
            o->AddComponent<eng::RectTransform>();
            o->AddComponent<eng::Image>();
            o->AddComponent<eng::Button>();
            world().CreateObject("mask", o)->AddComponent<eng::Image>();
            world().CreateObject("ct", o)->AddComponent<eng::Text>();
            auto* s = o->AddComponent<SkillShortcut2D>();
            s->id = id;
            s->isEmpty = true;
            control->skillShortcuts.emplace_back(s);
        }
        panel = Instantiate("Prefabs/UI/Knapsack");
        knapsack = panel->GetComponent<Knapsack>();
        if (withQuickBar)
            bar = Instantiate("Prefabs/UI/Knapsack/QuickBar")->GetComponent<ShortCutController>();
        // Anchored from corner to corner with no extra size, so it covers the whole canvas.
        eng::SceneObject* holder = world().CreateObject("ShortCut", canvas);
        auto* rt = holder->AddComponent<eng::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        shop = ShopWindow2D::share();
        list = SkillWindow2D::share();
        attr = AttrWindow2D::share();
        pack = PackWindow::share();
        Frames(1);
        // Laid out where the player sees it once it has slid in.
        panel->transform().localPosition = {0, 0, 0};
    }

    eng::SceneObject* Instantiate(const std::string& prefab) {
        auto p = eng::Resources::Load<eng::Prefab>(prefab);
        eng::SceneObject* o = world().Instantiate(*p, {}, {}, canvas);
        // Instantiate is given an empty position, so the place stored in the prefab's root is put
        // back here.
        o->transform().localPosition = p->root.position;
        return o;
    }
    // Null when no grid has the id. ItemIn and ItemObjects use the result unchecked, so they need
    // an id that exists.
    PackGrid* Grid(int id) {
        for (PackGrid* g : pack->AllGrids())
            if (g->id == id) return g;
        return nullptr;
    }
    // The live potion object in a grid, if any.
    PackItem* ItemIn(int gridId) { return PackItem::OtherItemIn(*Grid(gridId), nullptr); }
    // Counts potion objects and leaves out those already being destroyed, which stay among the
    // children for a while. It can tell two potions in one grid from one, which ItemIn cannot.
    int ItemObjects(int gridId) {
        int n = 0;
        for (eng::SceneObject* c : Grid(gridId)->gameObject().children())
            n += (!c->IsDestroying() && c->GetComponent<PackItem>()) ? 1 : 0;
        return n;
    }
    static eng::Vector2 Centre(eng::Component* c) {
        return c->GetComponent<eng::RectTransform>()->ScreenRect().center();
    }
    // A press held past the long press, a drag and a drop, as a finger does it.
    void Drag(eng::Vector2 from, eng::Vector2 to) {
        eng::EventSystem& es = eng::EventSystem::Get();
        es.PointerDown(0, from);
        // One frame more than the long press needs, so that the hold has surely been recognised
        // before the finger moves.
        Frames(PackItem::kLongPressFrames + 1);
        // The halfway stop gives the drag a frame in motion. The last move and the release then
        // share one position, with no frame between them.
        es.PointerMove(0, from + (to - from) * 0.5f);
        Frames(1);
        es.PointerMove(0, to);
        es.PointerUp(0, to);
        Frames(1);
    }
    void Tap(eng::Vector2 at) {
        // Down and up with no frame between, so the press can never grow into a long one.
        eng::EventSystem::Get().PointerDown(0, at);
        eng::EventSystem::Get().PointerUp(0, at);
    }
    std::string Notice() const { return dialogue->tips ? dialogue->tips->text : ""; }

    TempDir dir_;
    // Filled in by Build and owned by the world. After the world is cleared they point at
    // destroyed objects until Build runs again.
    eng::SceneObject* canvas = nullptr;
    eng::SceneObject* panel = nullptr;
    Dialogue* dialogue = nullptr;
    HeroInfoManager2D* records = nullptr;
    SkillManager2D* skills = nullptr;
    GameManager2D* manager = nullptr;
    CharacterManager* characters = nullptr;
    ACTHeroData* hero = nullptr;
    HeroControl2D* control = nullptr;
    Knapsack* knapsack = nullptr;
    ShortCutController* bar = nullptr;
    ShopWindow2D* shop = nullptr;
    SkillWindow2D* list = nullptr;
    AttrWindow2D* attr = nullptr;
    PackWindow* pack = nullptr;

private:
    std::filesystem::path savedData_;
};
