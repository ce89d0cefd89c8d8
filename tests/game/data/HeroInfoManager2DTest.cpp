/*
 * Checks how the hero's record is read into memory, written back and shared with the rest of the
 * game. A default document is planted first, because adding the component reads it at once. The
 * central rule is that a read with any bad value still yields a playable hero but clears
 * readWhole, after which both save methods refuse to touch the file. The other tests cover a
 * document with several records, a missing document, the link to the current hero, save events and
 * the bar text event.
 */
#include "tests/game/data/DataFixture.h"

#include "game/actors/ACTHeroData.h"
#include "game/actors/CharacterManager.h"
#include "game/data/HeroInfoManager2D.h"
#include "game/data/XmlManager.h"

namespace {

// Nearly every number differs from the others, so a value read into the wrong field shows up.
const char* kHero =
    R"(<Infos><Info hp="500" mp="200" atk="25" def="5" CHM="2" CMM="3" CAM="15" CDM="25" money="50"/></Infos>)";

class HeroInfoManager2DTest : public DataFixture {
protected:
    // Plant the document before calling this, since the record is read during AddComponent.
    HeroInfoManager2D* Create() {
        return eng::World::Get().CreateObject("HeroInfo")->AddComponent<HeroInfoManager2D>();
    }
};

TEST_F(HeroInfoManager2DTest, CreationPublishesItselfAndReadsTheRecord) {
    WriteDefault("HeroInfo", kHero);

    HeroInfoManager2D* manager = Create();

    EXPECT_EQ(HeroInfoManager2D::share(), manager);
    const HeroInfo& h = manager->GetHeroInfo();
    // The getter hands out the live record, not a copy, so later changes to the field are visible
    // through it.
    EXPECT_EQ(&h, &manager->heroInfo);
    EXPECT_EQ((std::vector<int>{h.hp, h.mp, h.atk, h.defend, h.costHPMoney, h.costMPMoney, h.costAtkMoney,
                                h.costDefMoney, h.money}),
              (std::vector<int>{500, 200, 25, 5, 2, 3, 15, 25, 50}));
    // The document has no such attribute, so the read leaves it at 0.
    EXPECT_EQ(h.startHp, 0);
    EXPECT_EQ(manager->heroInfoList.size(), 1u);
    EXPECT_TRUE(HasCopy("HeroInfo"));
}

// With two records the later one wins on reading: hp becomes 2, not 1. Saving then writes the same
// values into both elements.
TEST_F(HeroInfoManager2DTest, TwoInfoElementsReadTheLastAndSaveBoth) {
    WriteDefault("HeroInfo", R"(<Infos>
        <Info hp="1" mp="1" atk="1" def="1" CHM="1" CMM="1" CAM="1" CDM="1" money="1"/>
        <Info hp="2" mp="3" atk="4" def="5" CHM="6" CMM="7" CAM="8" CDM="9" money="10"/>
    </Infos>)");
    HeroInfoManager2D* manager = Create();
    EXPECT_EQ(manager->heroInfo.hp, 2);
    EXPECT_EQ(manager->heroInfo.money, 10);

    manager->heroInfo.hp = 600;
    manager->heroInfo.mp = 250;
    manager->heroInfo.atk = 30;
    manager->heroInfo.defend = 12;
    // This writes hp, mp, atk and def; money goes through its own method on the next line.
    manager->SaveHeroInfoToXml();
    manager->SetMoneyToXML(77);

    for (const pugi::xml_node& e : XmlManager::GetXml("HeroInfo", "/Infos/Info", false)) {
        EXPECT_STREQ(e.attribute("hp").value(), "600");
        EXPECT_STREQ(e.attribute("mp").value(), "250");
        EXPECT_STREQ(e.attribute("atk").value(), "30");
        EXPECT_STREQ(e.attribute("def").value(), "12");
        EXPECT_STREQ(e.attribute("money").value(), "77");
    }
    // The save touches only the attributes it owns. The first element keeps its own CHM of 1 and
    // does not take the 6 of the second, which is the one in memory.
    EXPECT_STREQ(XmlManager::GetXml("HeroInfo", "/Infos/Info", false)[0].attribute("CHM").value(), "1");
}

struct BadHeroCase {
    const char* label;
    const char* info;        // attributes of the one Info element
    const char* attribute;   // the one that fails
    std::vector<int> values; // hp, mp, atk, defend, money afterwards: the bad one reads as its fallback
};
// GoogleTest finds this by argument lookup and prints the label in place of the raw bytes of the
// struct.
void PrintTo(const BadHeroCase& c, std::ostream* os) {
    *os << c.label;
}

// Inherits Create and adds the parameter, so the plain tests above do not run once per case.
class HeroInfoManager2DBadTest : public HeroInfoManager2DTest,
                                 public ::testing::WithParamInterface<BadHeroCase> {};

// Each case has exactly one bad attribute. The others must still arrive, including those after it,
// which shows that the read does not stop there.
TEST_P(HeroInfoManager2DBadTest, ReadGoesOnPastTheBadValueNamesItAndSavesNothing) {
    const BadHeroCase& c = GetParam();
    WriteDefault("HeroInfo", std::string("<Infos><Info ") + c.info + "/></Infos>");

    HeroInfoManager2D* manager = Create();

    const HeroInfo& h = manager->heroInfo;
    EXPECT_EQ((std::vector<int>{h.hp, h.mp, h.atk, h.defend, h.money}), c.values);
    EXPECT_FALSE(manager->readWhole);
    // One bad value gives one line. A second line would mean that a good attribute was reported
    // too.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(ErrorsMentioning({"\"HeroInfo\"", "/Infos/Info", std::string("\"") + c.attribute + "\""}), 1)
        << ::testing::PrintToString(errors);

    // Writing back what was half-read would replace the player's values: the file stays as it is.
    const std::string before = ReadCopy("HeroInfo");
    // No case stores an hp of 1 or a money of 77, so a save that got through would change the
    // file.
    manager->heroInfo.hp = 1;
    manager->SaveHeroInfoToXml();
    manager->SetMoneyToXML(77);
    EXPECT_EQ(ReadCopy("HeroInfo"), before);
    // Two refused saves, two lines. Each repeats the attribute that spoiled the read, so the log
    // tells why nothing was saved.
    EXPECT_EQ(ErrorsMentioning({"\"HeroInfo\"", std::string("\"") + c.attribute + "\"", "not saved"}), 2)
        << ::testing::PrintToString(errors);
}

// Text that is not a whole number falls back to a default: 500 for hp, 200 for mp, 5 for def and 0
// for money. The same goes for 99999999999, which does not fit a 32-bit integer. A number that
// does parse but is out of range is pulled to the nearest limit instead: mp of -8 becomes 0, not
// 200, and atk of 2147483647 becomes 1000000.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeroInfoManager2DBadTest,
    ::testing::Values(
        BadHeroCase{"Letters",
                    R"(hp="abc" mp="1" atk="1" def="1" CHM="1" CMM="1" CAM="1" CDM="1" money="1")",
                    "hp",
                    {500, 1, 1, 1, 1}},
        BadHeroCase{"LeadingSpace",
                    R"(hp="9" mp=" 1" atk="1" def="1" CHM="1" CMM="1" CAM="1" CDM="1" money="1")",
                    "mp",
                    {9, 200, 1, 1, 1}},
        BadHeroCase{"Fraction",
                    R"(hp="9" mp="8" atk="7" def="1.5" CHM="1" CMM="1" CAM="1" CDM="1" money="1")",
                    "def",
                    {9, 8, 7, 5, 1}},
        BadHeroCase{"Empty",
                    R"(hp="9" mp="8" atk="7" def="6" CHM="1" CMM="1" CAM="1" CDM="1" money="")",
                    "money",
                    {9, 8, 7, 6, 0}},
        BadHeroCase{"Missing",
                    R"(hp="9" mp="8" atk="7" def="6" CHM="1" CMM="1" CAM="1" CDM="1")",
                    "money",
                    {9, 8, 7, 6, 0}},
        BadHeroCase{"TooLarge",
                    R"(hp="99999999999" mp="8" atk="7" def="6" CHM="1" CMM="1" CAM="1" CDM="1" money="1")",
                    "hp",
                    {500, 8, 7, 6, 1}},
        BadHeroCase{"Negative",
                    R"(hp="9" mp="-8" atk="7" def="6" CHM="1" CMM="1" CAM="1" CDM="1" money="1")",
                    "mp",
                    {9, 0, 7, 6, 1}},
        BadHeroCase{"Absurd",
                    R"(hp="9" mp="8" atk="2147483647" def="6" CHM="1" CMM="1" CAM="1" CDM="1" money="1")",
                    "atk",
                    {9, 8, 1000000, 6, 1}}),
    [](const auto& info) { return std::string(info.param.label); });

// No default is planted, so there is nothing to read or copy. The hero gets the same fallback
// values as for bad attributes.
TEST_F(HeroInfoManager2DTest, UnreadableDocumentPlaysAsANewPlayerAndLeavesNoFile) {
    HeroInfoManager2D* manager = Create();

    // Never 0 health: the hero would fall at the first blow.
    EXPECT_EQ(manager->heroInfo.hp, 500);
    EXPECT_EQ(manager->heroInfo.money, 0);
    // Cleared here as well, which keeps a later save from being attempted on a document that was
    // never read.
    EXPECT_FALSE(manager->readWhole);
    EXPECT_TRUE(SavedFiles().empty());
    EXPECT_EQ(ErrorsMentioning({"\"HeroInfo\"", "xml/HeroInfo"}), 1);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(HeroInfoManager2DTest, FirstActivationTakesTheCurrentHerosVitals) {
    WriteDefault("HeroInfo", kHero);
    auto* characters = eng::World::Get().CreateObject("Characters")->AddComponent<CharacterManager>();
    auto* vitals = eng::World::Get().CreateObject("Hero")->AddComponent<ACTHeroData>();
    characters->currentHeroData = vitals;
    HeroInfoManager2D* manager = Create();
    // Creation alone does not make the link; it is still empty until the world runs.
    EXPECT_FALSE(manager->_heroDate);

    // The first step activates the component, and that is when it takes the vitals from the
    // CharacterManager.
    eng::World::Get().Step(0.02f);

    EXPECT_EQ(manager->_heroDate.get(), vitals);
}

TEST_F(HeroInfoManager2DTest, SavingRecordsOneSaveEventPerAttribute) {
    WriteDefault("HeroInfo", kHero);
    HeroInfoManager2D* manager = Create();
    // Opened after creation, so the file holds only what the two saves record.
    ASSERT_TRUE(eng::EventLog::Open((root / "events.jsonl").string()));

    manager->SaveHeroInfoToXml();
    manager->SetMoneyToXML(80);

    // Closed before reading, so that all lines have reached the file.
    eng::EventLog::Close();
    std::istringstream lines(ReadText(root / "events.jsonl"));
    std::vector<std::string> saved;
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(R"("attr":")");
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_NE(line.find(R"("event":"save","doc":"HeroInfo")"), std::string::npos) << line;
        // The searched text is 8 characters long, so the value starts at at + 8 and runs to the
        // next quote. With at = 30 and the value def, it starts at 38, the closing quote is at 41,
        // and 41 - 30 - 8 gives length 3.
        saved.push_back(line.substr(at + 8, line.find('"', at + 8) - at - 8));
    }
    EXPECT_EQ(saved, (std::vector<std::string>{"hp", "mp", "atk", "def", "money"}));
}

// Joins both texts into one entry, so a call with swapped arguments would differ from the expected
// one.
struct BarListener {
    std::vector<std::string> seen;
    void OnBar(std::string hp, std::string mp) { seen.push_back(hp + "|" + mp); }
};

// Three updates are sent: before subscribing, while subscribed and after leaving. Only the middle
// one may arrive, and the first must do no harm with nobody listening.
TEST_F(HeroInfoManager2DTest, BarTextsReachSubscribersUntilTheyLeave) {
    WriteDefault("HeroInfo", kHero);
    HeroInfoManager2D* manager = Create();
    BarListener listener;

    manager->UpdateBarInfoShow("1/2", "3/4");
    manager->OnChangeBarInfo.Add(&listener, &BarListener::OnBar);
    manager->UpdateBarInfoShow("10/20", "30/40");
    // Removal needs the same object and method as Add. It also ends the subscription before the
    // local listener goes out of scope.
    manager->OnChangeBarInfo.Remove(&listener, &BarListener::OnBar);
    manager->UpdateBarInfoShow("5/6", "7/8");

    EXPECT_EQ(listener.seen, (std::vector<std::string>{"10/20|30/40"}));
}

} // namespace
