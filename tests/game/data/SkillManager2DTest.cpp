/*
 * Checks the skill table: reading it into records, looking records and sprites up by id, and
 * writing the bought and locked states back. The table is read once, during creation; the writers
 * change the saved document and not the records, so a change shows only in the next manager that
 * is created. Bad input has two outcomes: a repeated id ends the read at that row, while a value
 * that is no integer is read as 0, later rows still load, and saving is refused.
 */
#include "tests/game/data/DataFixture.h"

#include "game/data/SkillManager2D.h"
#include "game/data/XmlManager.h"

namespace {

// The third skill alone has BS and LS set, so the tests can switch the flags both ways.
const char* kSkills = R"(<Infos>
    <skill id="2001" BS="0" LS="0" name="Whirl Kick" CMV="30" CT="5" BM="150" atkPoint="2"/>
    <skill id="2002" BS="0" LS="0" name="Shock Palm" CMV="50" CT="8" BM="400" atkPoint="3"/>
    <skill id="2003" BS="1" LS="1" name="Dragon Fist" CMV="80" CT="12" BM="800" atkPoint="5"/>
</Infos>)";

class SkillManager2DTest : public DataFixture {
protected:
    // The table is read inside AddComponent, so plant the document first.
    SkillManager2D* Create() {
        return eng::World::Get().CreateObject("Skills")->AddComponent<SkillManager2D>();
    }
};

TEST_F(SkillManager2DTest, CreationReadsTheTableInDocumentOrder) {
    WriteDefault("SkillInfo", kSkills);

    SkillManager2D* skills = Create();

    EXPECT_EQ(SkillManager2D::share(), skills);
    EXPECT_EQ(skills->GetSkillIdList(), (std::vector<int>{2001, 2002, 2003}));
    // Stops the test before the dereference on the next line.
    ASSERT_NE(skills->GetSkillInfoById(2003), nullptr);
    const SkillInfo2D& s = *skills->GetSkillInfoById(2003);
    EXPECT_EQ((std::vector<int>{s.id, s.BS, s.LS, s.CMV, s.CT, s.BM, s.atkPoint}),
              (std::vector<int>{2003, 1, 1, 80, 12, 800, 5}));
    EXPECT_EQ(s.name, "Dragon Fist");
    // An unknown id gives null, which callers must check for.
    EXPECT_EQ(skills->GetSkillInfoById(2004), nullptr);
    EXPECT_EQ(skills->skillInfoList.size(), 3u);
}

TEST_F(SkillManager2DTest, SpritesAreFoundForTheThreeSkillsOnly) {
    WriteDefault("SkillInfo", kSkills);
    SkillManager2D* skills = Create();
    // Set after creation, so the lookup has to use the fields as they are at the time of the call.
    skills->sprite_skill1 = "UI/skill1";
    skills->sprite_skill2 = "UI/skill2";
    skills->sprite_skill3 = "UI/skill3";
    skills->sprite_skill_null = "UI/empty";

    // Ids outside the three give empty text and not the sprite_skill_null entry.
    const std::vector<std::pair<int, std::string>> cases = {
        {2001, "UI/skill1"}, {2002, "UI/skill2"}, {2003, "UI/skill3"}, {2004, ""}, {0, ""}};
    for (const auto& [id, sprite] : cases)
        EXPECT_EQ(skills->GetSpriteBySkillId(id), sprite) << id;
}

// The third row repeats 2001. The first record stays with its name a, and the row for 2003 is
// never reached although it is valid.
TEST_F(SkillManager2DTest, DuplicateIdStopsTheReadAtItsSecondOccurrence) {
    WriteDefault("SkillInfo", R"(<Infos>
        <skill id="2001" BS="0" LS="0" name="a" CMV="1" CT="1" BM="1" atkPoint="1"/>
        <skill id="2002" BS="0" LS="0" name="b" CMV="1" CT="1" BM="1" atkPoint="1"/>
        <skill id="2001" BS="1" LS="1" name="c" CMV="1" CT="1" BM="1" atkPoint="1"/>
        <skill id="2003" BS="0" LS="0" name="d" CMV="1" CT="1" BM="1" atkPoint="1"/>
    </Infos>)");

    SkillManager2D* skills = Create();

    EXPECT_EQ(skills->GetSkillIdList(), (std::vector<int>{2001, 2002}));
    // The lookup table has to match the id list: two entries, none for the repeated row.
    EXPECT_EQ(skills->dict.size(), 2u);
    EXPECT_EQ(skills->GetSkillInfoById(2001)->name, "a");
    EXPECT_EQ(skills->GetSkillInfoById(2003), nullptr);
    // Row numbers in the path count from 1, as in XPath, so the repeated row is 3.
    EXPECT_EQ(ErrorsMentioning({"\"SkillInfo\"", "/Infos/skill[3]", "\"id\"", "2001"}), 1)
        << ::testing::PrintToString(errors);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SkillManager2DTest, WritersChangeTheDocumentAndTheNextSceneSeesIt) {
    WriteDefault("SkillInfo", kSkills);
    SkillManager2D* skills = Create();

    // One skill is switched on and another off, while 2001 is left alone to show that a write
    // changes only the row with its id.
    skills->SetSkillBuyState(2002, true);
    skills->SetSKillLockState(2002, true);
    skills->SetSkillBuyState(2003, false);
    skills->SetSKillLockState(2003, false);

    // The records keep what was read when the scene began.
    EXPECT_EQ(skills->GetSkillInfoById(2002)->BS, 0);
    EXPECT_EQ(skills->GetSkillInfoById(2002)->LS, 0);
    // Emptying the world stands in for leaving the scene. The old pointer is not used after this,
    // and the new manager reads the saved copy.
    eng::World::Get().Clear();
    SkillManager2D* next = Create();
    EXPECT_EQ(next->GetSkillInfoById(2002)->BS, 1);
    EXPECT_EQ(next->GetSkillInfoById(2002)->LS, 1);
    EXPECT_EQ(next->GetSkillInfoById(2003)->BS, 0);
    EXPECT_EQ(next->GetSkillInfoById(2003)->LS, 0);
    EXPECT_EQ(next->GetSkillInfoById(2001)->BS, 0);
}

// The bad CT in row 2 becomes 0 and the read goes on: row 3 still arrives with its atkPoint of 4.
TEST_F(SkillManager2DTest, NonIntegerValueKeepsEveryRowAndRefusesTheSave) {
    WriteDefault("SkillInfo", R"(<Infos>
        <skill id="2001" BS="0" LS="0" name="a" CMV="1" CT="1" BM="1" atkPoint="1"/>
        <skill id="2002" BS="0" LS="0" name="b" CMV="1" CT="x" BM="1" atkPoint="1"/>
        <skill id="2003" BS="1" LS="0" name="c" CMV="1" CT="1" BM="1" atkPoint="4"/>
    </Infos>)");

    SkillManager2D* skills = Create();

    EXPECT_EQ(skills->GetSkillIdList(), (std::vector<int>{2001, 2002, 2003}));
    EXPECT_EQ(skills->GetSkillInfoById(2002)->CT, 0);
    EXPECT_EQ(skills->GetSkillInfoById(2003)->atkPoint, 4);
    // This flag is what blocks saving, as with the hero record: one bad value anywhere in the
    // table bars writes to the other rows too.
    EXPECT_FALSE(skills->readWhole);
    EXPECT_EQ(ErrorsMentioning({"\"SkillInfo\"", "/Infos/skill[2]", "\"CT\"", "\"x\""}), 1)
        << ::testing::PrintToString(errors);
    const std::string before = ReadCopy("SkillInfo");
    // Row 2001 is itself fine and its BS is 0, so a write that got through would change the file.
    skills->SetSkillBuyState(2001, true);
    EXPECT_EQ(ReadCopy("SkillInfo"), before);
}

} // namespace
