/*
 * Runs the game's own readers over the XML documents that ship with it and pins what a new player
 * starts with: one hero, one owned skill, one open level, six potions and empty slots. The fixture
 * gives each test an empty save folder, so the values seen are the defaults and not something an
 * earlier test saved. Reading a document also copies it into that folder, which the first test
 * checks by itself. Many tests end by requiring an empty error list, because a reader may log a
 * bad attribute and carry on.
 */
#include "tests/game/data/DataFixture.h"

#include <map>

#include "game/data/DrugInfo.h"
#include "game/data/GridInfo.h"
#include "game/data/HeroInfoManager2D.h"
#include "game/data/LevelProgress.h"
#include "game/data/LevelSystem.h"
#include "game/data/SkillManager2D.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"

namespace {

class BuiltInDocumentsTest : public DataFixture {
protected:
    // The base runs first: it records the roots to restore later and then points the engine at the
    // temporary Resources folder. In the opposite order that folder would replace the shipped one
    // and no document would be found.
    void SetUp() override {
        DataFixture::SetUp();
        UseShippedResources();
    }
};

// Document name and the path that selects its records. The document level_01 is left out because
// it is read through LevelSystem, so the first test adds it by hand.
const std::vector<std::pair<std::string, std::string>> kSavedDocuments = {
    {"HeroInfo", "/Infos/Info"},  {"SkillInfo", "/Infos/skill"}, {"MapInfo", "/Infos/Info"},
    {"levelLock", "/Infos/Info"}, {"DrugInfo", "/Infos/drug"},   {"KnapsackInfo", "/Infos/grid"}};

// Each document goes through the same steps: no copy before the read, a copy after it, then an
// edited copy that a second read must leave alone.
TEST_F(BuiltInDocumentsTest, FreshFolderGetsEachCopyOnFirstUseOnly) {
    std::vector<std::string> expected;
    for (const auto& [name, path] : kSavedDocuments) {
        ASSERT_FALSE(HasCopy(name));
        EXPECT_FALSE(XmlManager::GetXml(name, path, false).empty()) << name;
        ASSERT_TRUE(HasCopy(name)) << name;
        // A changed copy is what the next read sees: nothing copies the default again.
        const std::string changed = "<Infos><changed/></Infos>";
        // The edited text is well-formed but holds no element that the path selects. The second
        // read therefore finds no records, which must not be logged as an error either, since the
        // list has to be empty at the end.
        WriteCopy(name, changed);
        XmlManager::GetXml(name, path, false);
        EXPECT_EQ(ReadCopy(name), changed) << name;
        expected.push_back(name + ".xml");
    }
    LevelSystem::LoadLevels();
    expected.push_back("level_01.xml");
    // SavedFiles sorts its names, so the expected list is put in the same order before the two are
    // compared.
    std::sort(expected.begin(), expected.end());

    // No temporary file is left beside the copies.
    EXPECT_EQ(SavedFiles(), expected);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// The component reads its document while it is being added, so the record and any errors can be
// checked without stepping the world.
TEST_F(BuiltInDocumentsTest, HeroStartsWithEveryAttribute) {
    HeroInfoManager2D* manager = eng::World::Get().CreateObject("Hero")->AddComponent<HeroInfoManager2D>();
    const HeroInfo& h = manager->heroInfo;

    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    EXPECT_EQ(manager->heroInfoList.size(), 1u);
    for (int v : {h.hp, h.mp, h.atk, h.costHPMoney, h.costMPMoney, h.costAtkMoney, h.costDefMoney})
        EXPECT_GT(v, 0);
    // Defence may start at zero, unlike the other values, but has to stay at 49 or below.
    EXPECT_GE(h.defend, 0);
    EXPECT_LT(h.defend, 50);
}

// The hero starts with the first skill owned and loaded; the other two are for sale.
TEST_F(BuiltInDocumentsTest, SkillTableStartsWithOnlyTheFirstSkillOwned) {
    SkillManager2D* skills = eng::World::Get().CreateObject("Skills")->AddComponent<SkillManager2D>();

    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    // This has to stop the test on a mismatch, because the loop below dereferences the record of
    // each id without a null check.
    ASSERT_EQ(skills->GetSkillIdList(), (std::vector<int>{2001, 2002, 2003}));
    // Starting from 0 makes the first comparison prove a positive price; after that each skill
    // must cost more than the one before it.
    int lastPrice = 0;
    for (int id : skills->GetSkillIdList()) {
        const SkillInfo2D& s = *skills->GetSkillInfoById(id);
        const int owned = id == 2001 ? 1 : 0;
        EXPECT_EQ(s.BS, owned) << id;
        EXPECT_EQ(s.LS, owned) << id;
        EXPECT_FALSE(s.name.empty()) << id;
        EXPECT_GT(s.BM, lastPrice) << id;
        lastPrice = s.BM;
    }
}

// The three documents are matched by position as well as by id: entry i of each must describe
// level i, so inserting a level in just one of them fails here.
TEST_F(BuiltInDocumentsTest, LevelsZeroToTwelveMatchAcrossTheDocuments) {
    XmlNodeList maps = XmlManager::GetXml("MapInfo", "/Infos/Info", false);
    XmlNodeList locks = XmlManager::GetXml("levelLock", "/Infos/Info", false);
    std::vector<Level> levels = LevelSystem::LoadLevels();

    // The sizes are asserted first because the loop indexes all three lists up to 12.
    ASSERT_EQ(maps.size(), 13u);
    ASSERT_EQ(locks.size(), 13u);
    ASSERT_EQ(levels.size(), 13u);
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const pugi::xml_node map = maps[i];
        EXPECT_EQ(XmlField::Int(map, "levelId", "MapInfo"), i);
        EXPECT_GT(XmlField::Int(map, "time", "MapInfo"), 0);
        // The map and music numbers are free to be anything. They are read only so that an error
        // logged by the read fails the check after the loop.
        XmlField::Int(map, "mapId", "MapInfo");
        XmlField::Int(map, "music", "MapInfo");
        EXPECT_GT(XmlField::Int(map, "combo", "MapInfo"), 0);
        const int pctTime = XmlField::Int(map, "pctTime", "MapInfo");
        const int pctHp = XmlField::Int(map, "pctHp", "MapInfo");
        // Both percentages lie strictly between the ends, so 0 and 100 are refused.
        EXPECT_TRUE(pctTime > 0 && pctTime < 100 && pctHp > 0 && pctHp < 100);
        // A stored 5 ranks below every grade: LevelProgressTest shows that even a D replaces it,
        // so the first result on a level gets recorded.
        EXPECT_EQ(XmlField::Int(map, "score", "MapInfo"), 5);
        EXPECT_EQ(XmlField::Text(map, "course"), i == 0 ? "1" : "0");

        EXPECT_EQ(XmlField::Int(locks[i], "id", "levelLock"), i);
        EXPECT_FALSE(XmlField::Text(locks[i], "name").empty());
        // Level 0 alone is open, and levelLock and level_01 have to agree on that although they
        // store it in different attributes.
        EXPECT_EQ(LevelProgress::IsUnlocked(locks[i]), i == 0);
        EXPECT_EQ(levels[i].ID, std::to_string(i));
        EXPECT_EQ(levels[i].UnLock, i == 0);
    }
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(BuiltInDocumentsTest, PotionsAreThreeHealthAndThreeManaOfGrowingStrength) {
    // Strengths are grouped by the type text in document order. The test thus needs no fixed type
    // names, only that there are two of them with three potions each.
    std::map<std::string, std::vector<int>> values;
    std::vector<int> ids;
    for (const pugi::xml_node& e : XmlManager::GetXml("DrugInfo", "/Infos/drug", false)) {
        DrugInfo d = DrugInfo::Read(e);
        ids.push_back(d.id);
        values[d.type].push_back(d.value);
        EXPECT_EQ(d.spriteName, std::to_string(d.id));
        EXPECT_FALSE(d.name.empty());
        EXPECT_GT(d.buyMoney, 0);
    }

    EXPECT_EQ(ids, (std::vector<int>{3001, 3002, 3003, 3004, 3005, 3006}));
    ASSERT_EQ(values.size(), 2u);
    for (const auto& [type, v] : values) {
        // Guards the three index reads on the next line.
        ASSERT_EQ(v.size(), 3u) << type;
        // Strictly growing from above zero: 10, 20, 30 would pass, while 10, 10, 30 would not.
        EXPECT_TRUE(v[0] > 0 && v[0] < v[1] && v[1] < v[2]) << type;
    }
}

// Eleven slots with ids 0 to 10 must be present even though they hold nothing: an empty slot is a
// record whose childId and count are both 0, not a missing record.
TEST_F(BuiltInDocumentsTest, PackAndQuickSlotsStartEmpty) {
    std::vector<int> ids;
    for (const pugi::xml_node& e : XmlManager::GetXml("KnapsackInfo", "/Infos/grid", false)) {
        GridInfo g = GridInfo::Read(e);
        ids.push_back(g.id);
        EXPECT_EQ(g.childId, 0);
        EXPECT_EQ(g.count, 0);
    }

    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// Works on a document in memory, so no file or copy is involved. The element carries every
// attribute the reader needs except LS.
TEST_F(BuiltInDocumentsTest, PotionRecordNeedsEveryAttribute) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        R"(<Infos><drug id="3001" spriteName="3001" name="a" type="hp" value="1" BM="1"/></Infos>)"));

    // A potion with a missing attribute is refused outright, unlike the hero record, which falls
    // back to a default value and reads on.
    EXPECT_THROW(DrugInfo::Read(doc.child("Infos").child("drug")), XmlDataError);

    // One log line has to name the document, the element's path and the attribute together, so
    // that whoever edits the data can find the spot.
    EXPECT_EQ(ErrorsMentioning({"\"DrugInfo\"", "/Infos/drug", "\"LS\""}), 1)
        << ::testing::PrintToString(errors);
}

} // namespace
