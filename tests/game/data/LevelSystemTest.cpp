/*
 * Checks loading and changing the level list in level_01. LoadLevels copies the default into the
 * save folder on first use and reads that copy from then on. SetLevels works on the copy alone, so
 * it depends on an earlier load having made one. Both throw XmlDataError and write nothing when
 * they have no usable document.
 */
#include "tests/game/data/DataFixture.h"

#include "game/data/LevelSystem.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlManager.h"

namespace {

class LevelSystemTest : public DataFixture {};

TEST_F(LevelSystemTest, LoadLevelsCopiesTheDefaultOnceAndReadsUnlock) {
    // The document name is pinned because the helpers below spell it out.
    EXPECT_EQ(LevelSystem::xmlName, "level_01");
    WriteDefault("level_01", R"(<levels>
        <level id="0" name="Tutorial" unlock="1"/>
        <level id="1" name="One" unlock="0"/>
        <level id="2" name="Two" unlock="true"/>
        <level id="3" name="Three"/>
        <level id="4" name="Four" unlock=" 1"/>
    </levels>)");

    std::vector<Level> levels = LevelSystem::LoadLevels();

    ASSERT_EQ(levels.size(), 5u);
    std::vector<bool> unlocked;
    for (const Level& l : levels)
        unlocked.push_back(l.UnLock);
    // Only the exact text 1 opens a level; the word true, a missing attribute and a 1 with a
    // leading space all read as locked. This is the reverse of levelLock, where anything but 0 is
    // open.
    EXPECT_EQ(unlocked, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(levels[1].ID, "1");
    EXPECT_EQ(levels[1].Name, "One");
    // The document carries no grade, so this is the value a freshly read level has.
    EXPECT_EQ(levels[1].scoreGrade, ScoreGrade::S);
    ASSERT_TRUE(HasCopy("level_01"));

    // The default now has one level, but the saved copy with five is what gets read.
    WriteDefault("level_01", R"(<levels><level id="9" unlock="1"/></levels>)");
    EXPECT_EQ(LevelSystem::LoadLevels().size(), 5u);
}

// Ids are compared as text, so 1 matches both elements with id 1 and skips 01. Id 7 matches
// nothing, which is not an error.
TEST_F(LevelSystemTest, SetLevelsChangesEveryExactIdAndSaves) {
    WriteCopy("level_01", R"(<levels><level id="1" unlock="0"/><level id="01" unlock="0"/><level id="2"/>)"
                          R"(<level id="1"/></levels>)");

    LevelSystem::SetLevels(1, true);
    // This element has no unlock attribute. The expected 0 shows that one is added, since a
    // missing attribute would read back as empty text.
    LevelSystem::SetLevels(2, false);
    LevelSystem::SetLevels(7, true);

    std::vector<std::string> unlock;
    for (const pugi::xml_node& e : XmlManager::GetXml("level_01", "/levels/level", false))
        unlock.push_back(e.attribute("unlock").value());
    EXPECT_EQ(unlock, (std::vector<std::string>{"1", "0", "0", "1"}));
}

// A default exists, yet SetLevels does not fall back to it or copy it.
TEST_F(LevelSystemTest, SetLevelsWithoutACopyFailsAndWritesNothing) {
    WriteDefault("level_01", R"(<levels><level id="1" unlock="0"/></levels>)");

    EXPECT_THROW(LevelSystem::SetLevels(1, true), XmlDataError);

    EXPECT_TRUE(SavedFiles().empty());
    EXPECT_EQ(ErrorsMentioning({"\"level_01\""}), 1);
}

// The inner element is never closed. The default has to be parsed before it is copied, otherwise a
// broken file would land in the save folder and be read on every later start.
TEST_F(LevelSystemTest, MalformedDefaultFailsBeforeAnyCopy) {
    WriteDefault("level_01", R"(<levels><level id="1" unlock="0"></levels>)");

    EXPECT_THROW(LevelSystem::LoadLevels(), XmlDataError);

    EXPECT_TRUE(SavedFiles().empty());
    EXPECT_EQ(ErrorsMentioning({"\"level_01\"", "not well-formed"}), 1);
}

} // namespace
