/*
 * Exercises reading, changing and saving XML documents that exist as a built-in default and, after
 * the first read, as a copy in the save folder. A test usually writes one or both of these texts
 * through the fixture, calls the static functions of XmlManager, then checks the returned
 * elements, the text of the copy, the logged errors or the event log. Three parameterized suites
 * cover matching by id, broken documents and storage faults. The save path and the fault switches
 * are static state of eng::Storage, so a test that turns a fault on has to turn it off again.
 */
#include "tests/game/data/DataFixture.h"

#include "engine/core/StorageError.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlManager.h"

namespace {

// Each element has its own id and hp, so a result shows which element was read or changed. The
// line breaks and indentation matter too: the first test checks that they are gone from the copy.
const char* kTwoInfos = R"(<?xml version="1.0"?>
<Infos>
    <Info id="1" hp="100" />
    <Info id="2" hp="200" />
</Infos>
)";

// Keeps the order of the list. An absent attribute gives an empty string, because pugixml returns
// an empty value for a null attribute, so this helper can't tell absent from empty.
std::vector<std::string> Values(const XmlNodeList& list, const char* attribute) {
    std::vector<std::string> out;
    for (const pugi::xml_node& e : list)
        out.push_back(e.attribute(attribute).value());
    return out;
}

class XmlManagerTest : public DataFixture {};

TEST_F(XmlManagerTest, FirstGetXmlCopiesTheDefaultIntoAMissingFolder) {
    // The save folder itself is missing too, as the assertion below confirms, so the read has to
    // create the whole chain of folders before it can write the copy.
    eng::Storage::SetPersistentDataPath(saves / "nested" / "deeper");
    WriteDefault("Doc", kTwoInfos);
    ASSERT_FALSE(fs::exists(saves));

    XmlNodeList list = XmlManager::GetXml("Doc", "/Infos/Info", false);

    EXPECT_EQ(Values(list, "hp"), (std::vector<std::string>{"100", "200"}));
    const fs::path copy = saves / "nested" / "deeper" / "Doc.xml";
    ASSERT_TRUE(fs::is_regular_file(copy));
    // The copy is the default's markup without the whitespace between elements.
    EXPECT_EQ(ReadText(copy), XmlManager::Markup(*XmlManager::ParseDefault("Doc")));
    EXPECT_EQ(ReadText(copy).find('\n'), std::string::npos);
}

TEST_F(XmlManagerTest, ExistingCopyWinsOverAChangedDefault) {
    WriteDefault("Doc", kTwoInfos);
    XmlManager::GetXml("Doc", "/Infos/Info", false);
    // Only the default changes here. The copy made by the read above still holds 100 and 200, so a
    // 999 in the result would mean that the copy was passed over.
    WriteDefault("Doc", R"(<Infos><Info id="1" hp="999" /></Infos>)");

    XmlNodeList list = XmlManager::GetXml("Doc", "/Infos/Info", false);

    EXPECT_EQ(Values(list, "hp"), (std::vector<std::string>{"100", "200"}));
}

TEST_F(XmlManagerTest, ChangingReturnedElementsChangesNothingOnDisk) {
    WriteDefault("Doc", kTwoInfos);
    XmlNodeList list = XmlManager::GetXml("Doc", "/Infos/Info", false);
    // Taken after the read, because it is that read which makes the copy.
    const std::string before = ReadCopy("Doc");

    // A pugi node is a handle into a parsed tree, so this changes the tree in memory; without a
    // SetXml call nothing carries it to the file.
    list[0].attribute("hp").set_value("5");

    EXPECT_EQ(ReadCopy("Doc"), before);
}

TEST_F(XmlManagerTest, CanDeleteReturnsTheElementsAndLosesEarlierChanges) {
    WriteDefault("Doc", kTwoInfos);
    XmlManager::GetXml("Doc", "/Infos/Info", false);
    // Puts 150 into the copy while the default keeps 100, so each value below tells which of the
    // two a read came from.
    XmlManager::SetXml("Doc", "/Infos/Info", 1, "hp", "150");

    // The read takes its elements from the copy, hence 150 and 200, and then the file is gone. The
    // list must stay readable after that, since Values runs on it later.
    XmlNodeList deleted = XmlManager::GetXml("Doc", "/Infos/Info", true);

    EXPECT_EQ(Values(deleted, "hp"), (std::vector<std::string>{"150", "200"}));
    EXPECT_FALSE(HasCopy("Doc"));
    // With no copy left, this read starts from the default again: hp is back to 100, the 150 is
    // lost, and a new copy is written.
    XmlNodeList again = XmlManager::GetXml("Doc", "/Infos/Info", false);
    EXPECT_EQ(Values(again, "hp"), (std::vector<std::string>{"100", "200"}));
    EXPECT_TRUE(HasCopy("Doc"));
}

TEST_F(XmlManagerTest, GetXmlDocNeverReadsNorMakesTheCopy) {
    WriteDefault("Doc", kTwoInfos);

    pugi::xml_document fresh = XmlManager::GetXmlDoc("Doc");
    EXPECT_FALSE(HasCopy("Doc"));
    EXPECT_STREQ(fresh.child("Infos").child("Info").attribute("hp").value(), "100");

    // The copy says 7 and the default 100, so the value read next shows that an existing copy is
    // ignored as well.
    WriteCopy("Doc", R"(<Infos><Info id="1" hp="7" /></Infos>)");
    pugi::xml_document withCopy = XmlManager::GetXmlDoc("Doc");
    EXPECT_STREQ(withCopy.child("Infos").child("Info").attribute("hp").value(), "100");
}

// One SetXml call by id on a saved document. The expected list has an entry for each Info in
// document order, including those that must stay as they were.
struct SetByIdCase {
    const char* label;
    const char* copy;
    int id;
    const char* key;
    std::vector<std::string> expected; // `key` of each Info afterwards, "-" when absent
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Failures then show the label instead of raw bytes.
void PrintTo(const SetByIdCase& c, std::ostream* os) {
    *os << c.label;
}

class XmlManagerSetByIdTest : public DataFixture, public ::testing::WithParamInterface<SetByIdCase> {};

TEST_P(XmlManagerSetByIdTest, ChangesEveryExactMatchAndSavesOnce) {
    const SetByIdCase& c = GetParam();
    WriteCopy("Doc", c.copy);
    // The log is opened before the save and closed before it is read, so that the event of this
    // save is in the file.
    ASSERT_TRUE(eng::EventLog::Open((root / "events.jsonl").string()));

    XmlManager::SetXml("Doc", "/Infos/Info", c.id, c.key, "X");

    eng::EventLog::Close();
    std::vector<std::string> actual;
    for (const pugi::xml_node& e : XmlManager::GetXml("Doc", "/Infos/Info", false)) {
        // A null attribute converts to false, which keeps "absent" apart from "empty"; Values
        // could not show that difference.
        pugi::xml_attribute a = e.attribute(c.key);
        actual.push_back(a ? a.value() : "-");
    }
    EXPECT_EQ(actual, c.expected);
    // Saved even when nothing matched.
    const std::string events = ReadText(root / "events.jsonl");
    // The search text spans four neighbouring fields, so it also depends on their order in the
    // event line.
    EXPECT_NE(events.find(R"("event":"save","doc":"Doc","attr":")" + std::string(c.key) + R"(","value":"X")"),
              std::string::npos)
        << events;
}

// Ids are compared as exact text: 1 matches "1" but not " 1", "01" or "1 ", and an absent id does
// not count as 0. In TwoMatches both elements with id 1 change, giving X, 2, X. In
// AddsMissingAttribute only the second element gains a lock. Labels become test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlManagerSetByIdTest,
    ::testing::Values(
        SetByIdCase{"TwoMatches",
                    R"(<Infos><Info id="1" hp="1"/><Info id="2" hp="2"/><Info id="1" hp="3"/></Infos>)",
                    1,
                    "hp",
                    {"X", "2", "X"}},
        SetByIdCase{
            "NoMatch", R"(<Infos><Info id="1" hp="1"/><Info id="2" hp="2"/></Infos>)", 3, "hp", {"1", "2"}},
        SetByIdCase{
            "AddsMissingAttribute", R"(<Infos><Info id="1"/><Info id="2"/></Infos>)", 2, "lock", {"-", "X"}},
        SetByIdCase{"PaddedAndLeadingZeroDoNotMatch",
                    R"(<Infos><Info id=" 1" hp="a"/><Info id="01" hp="b"/><Info id="1 " hp="c"/></Infos>)",
                    1,
                    "hp",
                    {"a", "b", "c"}},
        SetByIdCase{"MissingIdDoesNotMatch", R"(<Infos><Info hp="a"/></Infos>)", 0, "hp", {"a"}},
        SetByIdCase{"NegativeId", R"(<Infos><Info id="-4" hp="a"/></Infos>)", -4, "hp", {"X"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(XmlManagerTest, NoMatchRewritesTheFileWithTheSameContent) {
    WriteDefault("Doc", kTwoInfos);
    XmlManager::GetXml("Doc", "/Infos/Info", false);
    const std::string before = ReadCopy("Doc");
    // Sets the file an hour back, so that a rewrite shows as a later time even where the file
    // system keeps coarse timestamps.
    fs::last_write_time(CopyPath("Doc"), fs::file_time_type::clock::now() - std::chrono::hours(1));
    // Read back instead of computed, since the file system may round the time it was given.
    const auto oldTime = fs::last_write_time(CopyPath("Doc"));

    XmlManager::SetXml("Doc", "/Infos/Info", 42, "hp", "1");

    // The copy was written by XmlManager and so is already in its saved form; rewriting it
    // unchanged gives the same text.
    EXPECT_EQ(ReadCopy("Doc"), before);
    EXPECT_GT(fs::last_write_time(CopyPath("Doc")), oldTime);
}

TEST_F(XmlManagerTest, SetXmlByNamedIdUsesThatAttribute) {
    // The two attributes are crossed: levelId 1 is on the second element, id 1 on the first.
    // Matching by levelId gives 5, 2, while matching by id would give 2, 5.
    WriteCopy("Map",
              R"(<Infos><Info levelId="0" id="1" score="5"/><Info levelId="1" id="0" score="5"/></Infos>)");

    XmlManager::SetXml("Map", "/Infos/Info", std::string("levelId"), 1, "score", "2");

    EXPECT_EQ(Values(XmlManager::GetXml("Map", "/Infos/Info", false), "score"),
              (std::vector<std::string>{"5", "2"}));
}

TEST_F(XmlManagerTest, SetXmlWithoutIdChangesEverySelectedElementOnly) {
    // The second Info has no course and must gain one, while Other lies outside the node path and
    // must keep its 1.
    WriteCopy("Map", R"(<Infos><Info course="1"/><Info/><Other course="1"/></Infos>)");

    XmlManager::SetXml("Map", "/Infos/Info", "course", "0");

    EXPECT_EQ(Values(XmlManager::GetXml("Map", "/Infos/Info", false), "course"),
              (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(Values(XmlManager::GetXml("Map", "/Infos/Other", false), "course"),
              (std::vector<std::string>{"1"}));
}

TEST_F(XmlManagerTest, SetXmlWithoutACopyFailsAndWritesNothing) {
    WriteDefault("Doc", kTwoInfos);

    // SetXml needs an existing copy. It neither falls back to the default nor creates the copy,
    // even though a default is there.
    EXPECT_FALSE(XmlManager::SetXml("Doc", "/Infos/Info", 1, "hp", "1"));

    EXPECT_FALSE(HasCopy("Doc"));
    EXPECT_EQ(ErrorsMentioning({"\"Doc\"", "Doc.xml"}), 1);
    // Together with the count above, this rules out a second error with other wording.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(XmlManagerTest, NodePathSelectingAttributesFailsWithoutSaving) {
    WriteCopy("Doc", kTwoInfos);
    const std::string before = ReadCopy("Doc");

    // The path is valid XPath but selects attribute nodes, which cannot carry an attribute of
    // their own, so the call is refused and the copy keeps its text.
    EXPECT_FALSE(XmlManager::SetXml("Doc", "/Infos/Info/@id", "hp", "1"));

    EXPECT_EQ(ReadCopy("Doc"), before);
    EXPECT_EQ(ErrorsMentioning({"\"Doc\"", "/Infos/Info/@id", "not an element"}), 1);
}

// One read that must fail. The text in `mentions` has to occur both in the exception and in the
// logged error.
struct BrokenCase {
    const char* label;
    const char* builtInText; // nullptr: no built-in default
    const char* copyText;    // nullptr: no saved copy
    const char* mentions;
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.label;
}

class XmlManagerBrokenTest : public DataFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(XmlManagerBrokenTest, GetXmlFailsOnceLoggedAndLeavesTheFolderAsItWas) {
    const BrokenCase& c = GetParam();
    if (c.builtInText) WriteDefault("Doc", c.builtInText);
    if (c.copyText) WriteCopy("Doc", c.copyText);
    // An unchanged list afterwards shows that the failed read added no file and did not delete a
    // bad copy.
    const std::vector<std::string> before = SavedFiles();

    try {
        XmlManager::GetXml("Doc", "/Infos/Info", false);
        // FAIL returns from the test, so the checks after the try block run only when the error
        // was thrown.
        FAIL() << "no error";
    } catch (const XmlDataError& e) {
        EXPECT_EQ(e.document(), "Doc");
        EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }

    EXPECT_EQ(SavedFiles(), before);
    if (c.copyText) {
        EXPECT_EQ(ReadCopy("Doc"), c.copyText);
    }
    // The failure is both logged and thrown, yet it must appear in the log exactly once.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(ErrorsMentioning({"\"Doc\"", c.mentions}), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, XmlManagerBrokenTest,
                         ::testing::Values(BrokenCase{"MissingDefault", nullptr, nullptr, "xml/Doc"},
                                           BrokenCase{"MalformedDefault", "<Infos><Info id=\"1\"></Infos>",
                                                      nullptr, "line 1"},
                                           BrokenCase{"EmptyDefault", "", nullptr, "not well-formed"},
                                           BrokenCase{"MalformedCopy", kTwoInfos,
                                                      "<Infos>\n<Info id=\"1\" hp=2 />\n</Infos>", "line 2"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(XmlManagerTest, MalformedNodePathFailsBeforeTheFirstCopy) {
    WriteDefault("Doc", kTwoInfos);

    // The open bracket makes this invalid XPath. If the path were checked after the first copy, a
    // failed call would leave a file behind.
    EXPECT_THROW(XmlManager::GetXml("Doc", "/Infos/[", false), XmlDataError);

    EXPECT_FALSE(HasCopy("Doc"));
    EXPECT_EQ(ErrorsMentioning({"\"Doc\"", "/Infos/["}), 1);
}

// The pointer holds a static switch of eng::Storage: true turns the fault on, false turns it off.
struct FaultCase {
    const char* label;
    void (*inject)(bool);
};
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.label;
}

class XmlManagerFaultTest : public DataFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(XmlManagerFaultTest, FailedSaveKeepsTheOldFileAndReachesTheCaller) {
    WriteDefault("Doc", kTwoInfos);
    XmlManager::GetXml("Doc", "/Infos/Info", false);
    const std::string before = ReadCopy("Doc");
    ASSERT_TRUE(eng::EventLog::Open((root / "events.jsonl").string()));
    // Turned on only now, because the read above must first succeed in making the copy that has to
    // survive.
    GetParam().inject(true);

    EXPECT_FALSE(XmlManager::SetXml("Doc", "/Infos/Info", 1, "hp", "1"));

    GetParam().inject(false);
    eng::EventLog::Close();
    EXPECT_EQ(ReadCopy("Doc"), before);
    // A single name also shows that no partly written file stays beside the copy.
    EXPECT_EQ(SavedFiles(), (std::vector<std::string>{"Doc.xml"}));
    EXPECT_EQ(ErrorsMentioning({"\"Doc\"", "not saved"}), 1);
    // The closing quote after save matters: without it the text would also match the "save_failed"
    // event expected below.
    EXPECT_EQ(ReadText(root / "events.jsonl").find("\"event\":\"save\""), std::string::npos);
    EXPECT_NE(ReadText(root / "events.jsonl").find("\"event\":\"save_failed\",\"doc\":\"Doc\""),
              std::string::npos);
}

// A save folder that takes no file (read-only, full) must not strand the player: the read
// goes on from the built-in default, the failure is reported, and no file is left.
TEST_P(XmlManagerFaultTest, FailedFirstCopyLeavesNoFileAndReadsTheDefault) {
    WriteDefault("Doc", kTwoInfos);
    int reported = 0;
    // Used only for its address, which identifies the handler when it is added and removed.
    const int owner = 0;
    XmlManager::OnSaveFailed.Add(&owner, [&](std::string document, std::string) {
        EXPECT_EQ(document, "Doc");
        ++reported;
    });
    GetParam().inject(true);

    // Unlike a failed SetXml, a failed first copy is no failure for the caller: both elements
    // arrive, read from the default.
    EXPECT_EQ(XmlManager::GetXml("Doc", "/Infos/Info", false).size(), 2u);

    GetParam().inject(false);
    // The handler holds a reference to the local counter, so it must be gone before the test
    // returns.
    XmlManager::OnSaveFailed.RemoveAll(&owner);
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(SavedFiles().empty());
}

// Each of the two tests runs under each of the two faults, which makes four runs.
INSTANTIATE_TEST_SUITE_P(Faults, XmlManagerFaultTest,
                         ::testing::Values(FaultCase{"BeforeRename", &eng::Storage::SetFaultBeforeRename},
                                           FaultCase{"WhileWriting", &eng::Storage::SetFaultOnWrite}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
