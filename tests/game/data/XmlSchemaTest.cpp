/*
 * Checks the rules that saved documents must meet, and integer arithmetic that stops at the ends
 * of int instead of overflowing. Each record case pairs a valid document with a broken variant;
 * one test shows that the broken one blocks saving, the other renames the root and expects a named
 * error on reading. XmlSchema::Find supplies the path, root and rules, so the cases carry only
 * texts and expected errors. The arithmetic test stands apart and needs no fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/data/SafeInt.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlManager.h"
#include "game/data/XmlSchema.h"

#include "tests/game/data/DataFixture.h"

namespace {

// One saved record with a value broken, and the attribute that the error must name.
struct RecordCase {
    const char* document;
    const char* good;
    const char* broken;
    const char* attribute;
    // Part of the message is enough: the SkillInfo case leaves out the bounds.
    const char* reason;
};
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.document << "/" << c.attribute;
}

class XmlSchemaRecordTest : public DataFixture, public ::testing::WithParamInterface<RecordCase> {
protected:
    // The handler refers to a local vector of the test. Removing it here covers the case of a
    // failed ASSERT too, which leaves the test body early.
    void TearDown() override {
        XmlManager::OnSaveFailed.RemoveAll(this);
        DataFixture::TearDown();
    }
};

TEST_P(XmlSchemaRecordTest, ABrokenValueRefusesEverySaveAndKeepsTheBytes) {
    const RecordCase& c = GetParam();
    const XmlSchema* schema = XmlSchema::Find(c.document);
    // An ASSERT, since the pointer is dereferenced below.
    ASSERT_NE(schema, nullptr);
    WriteCopy(c.document, c.broken);
    std::vector<std::string> reported;
    XmlManager::OnSaveFailed.Add(
        this, [&](std::string doc, std::string reason) { reported.push_back(doc + ": " + reason); });

    // Writes 1 to the attribute of the first rule. The same call succeeds on the good text further
    // down, so the refusal comes from the broken value already in the document and not from the
    // new one.
    EXPECT_FALSE(XmlManager::SetXml(c.document, schema->elementPath, schema->rules.front().attribute, "1"));

    EXPECT_EQ(ReadCopy(c.document), c.broken);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find(std::string("attribute \"") + c.attribute + "\""), std::string::npos)
        << reported[0];
    EXPECT_NE(reported[0].find(c.reason), std::string::npos) << reported[0];
    EXPECT_NE(reported[0].find("not saved"), std::string::npos) << reported[0];

    // Mended, the same save goes through.
    WriteCopy(c.document, c.good);
    EXPECT_TRUE(XmlManager::SetXml(c.document, schema->elementPath, schema->rules.front().attribute, "1"));
    // Still the one report of the refused save: a successful save adds none.
    EXPECT_EQ(reported.size(), 1u);
}

TEST_P(XmlSchemaRecordTest, AWrongRootIsANamedError) {
    const RecordCase& c = GetParam();
    std::string text = c.good;
    const std::string root = XmlSchema::Find(c.document)->root;
    // Replaces the root name in both the opening and the closing tag, so the text stays
    // well-formed and only the name is wrong: <Infos>…</Infos> becomes <Wrong>…</Wrong>. The
    // search starts over each time and ends because "Wrong" does not contain the old name.
    for (std::size_t at; (at = text.find(root)) != std::string::npos;)
        text.replace(at, root.size(), "Wrong");
    WriteCopy(c.document, text);

    try {
        XmlManager::GetXml(c.document, XmlSchema::Find(c.document)->elementPath, false);
        // ADD_FAILURE does not return, so the check of the saved text still runs.
        ADD_FAILURE() << "no error";
    } catch (const XmlDataError& e) {
        EXPECT_EQ(e.document(), c.document);
        EXPECT_NE(std::string(e.what()).find("<Wrong>, <" + root + "> is expected"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(ReadCopy(c.document), text);
}

// The broken values cover a number below its range (money -5, time 0), one above it (atkPoint), a
// missing attribute (BM) and text that is no integer ("4x"). In levelLock the bad id sits in a
// second element after a good one, so checking the first element alone would not find it. The
// document names the test, so each document can appear once.
INSTANTIATE_TEST_SUITE_P(
    Records, XmlSchemaRecordTest,
    ::testing::Values(
        RecordCase{
            "HeroInfo",
            R"(<Infos><Info hp="9" mp="8" atk="7" def="6" CHM="1" CMM="1" CAM="1" CDM="1" money="5"/></Infos>)",
            R"(<Infos><Info hp="9" mp="8" atk="7" def="6" CHM="1" CMM="1" CAM="1" CDM="1" money="-5"/></Infos>)",
            "money", "out of its range 0 to 1000000000"},
        RecordCase{
            "SkillInfo", R"(<Infos><skill id="1" BS="0" LS="0" CMV="1" CT="1" BM="1" atkPoint="2"/></Infos>)",
            R"(<Infos><skill id="1" BS="0" LS="0" CMV="1" CT="1" BM="1" atkPoint="2147483647"/></Infos>)",
            "atkPoint", "out of its range"},
        RecordCase{
            "DrugInfo",
            R"(<Infos><drug id="1" spriteName="a" name="a" LS="0" type="hp" value="5" BM="3"/></Infos>)",
            R"(<Infos><drug id="1" spriteName="a" name="a" LS="0" type="hp" value="5"/></Infos>)", "BM",
            "is missing"},
        RecordCase{"KnapsackInfo", R"(<Infos><grid id="0" childId="3001" count="4"/></Infos>)",
                   R"(<Infos><grid id="0" childId="3001" count="4x"/></Infos>)", "count",
                   "is not a decimal integer"},
        RecordCase{"levelLock", R"(<Infos><Info id="1" lock="1"/></Infos>)",
                   R"(<Infos><Info id="1" lock="1"/><Info id="x" lock="0"/></Infos>)", "id",
                   "is not a decimal integer"},
        RecordCase{"MapInfo", R"(<Infos><Info levelId="1" time="90" score="5"/></Infos>)",
                   R"(<Infos><Info levelId="1" time="0" score="5"/></Infos>)", "time",
                   "out of its range 1 to 86400"}),
    [](const auto& info) { return std::string(info.param.document); });

TEST(SafeIntTest, StopsAtTheEndsOfInt) {
    EXPECT_EQ(SafeInt::Add(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SafeInt::Sub(INT_MIN, 1), INT_MIN);
    // With a 32-bit int, -5 - 2147483647 is -2147483652, just below INT_MIN, so the result stops
    // there.
    EXPECT_EQ(SafeInt::Sub(-5, INT_MAX), INT_MIN);
    EXPECT_EQ(SafeInt::Mul(2, INT_MAX), INT_MAX);
    EXPECT_EQ(SafeInt::Mul(-3, INT_MAX), INT_MIN);
    EXPECT_EQ(SafeInt::Mul(1000, 25), 25000);
    // 1e39 lies beyond the largest float, about 3.4e38. Further down, 0.0 / 0.0 is NaN, which maps
    // to 0, and -7.9 becomes -7 because the fraction is cut toward zero.
    EXPECT_EQ(SafeInt::FromFloat(1e39), INT_MAX);
    EXPECT_EQ(SafeInt::FromFloat(-1e39), INT_MIN);
    EXPECT_EQ(SafeInt::FromFloat(0.0 / 0.0), 0);
    EXPECT_EQ(SafeInt::FromFloat(-7.9), -7);
}

} // namespace
