/*
 * Covers the rules of progress between levels: when a level counts as open, when a new grade
 * replaces the stored score, and what winning unlocks. Grades are stored as numbers where lower is
 * better, from 0 for S up to 4 for D. The saving tests plant a saved copy directly, so they need
 * no default document.
 */
#include "tests/game/data/DataFixture.h"

#include "game/data/LevelProgress.h"
#include "game/data/XmlManager.h"

namespace {

class LevelProgressTest : public DataFixture {};

// Only the exact text 0 locks a level. A missing or empty attribute, a 2, and even a 0 with a
// leading space all leave it open.
TEST_F(LevelProgressTest, OnlyLockZeroIsLocked) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<Infos><Info lock="0"/><Info lock="1"/><Info lock="2"/><Info/>)"
                                R"(<Info lock=""/><Info lock=" 0"/></Infos>)"));
    std::vector<bool> unlocked;
    for (pugi::xml_node e : doc.child("Infos").children("Info"))
        unlocked.push_back(LevelProgress::IsUnlocked(e));

    EXPECT_EQ(unlocked, (std::vector<bool>{false, true, true, true, true, true}));
}

// Uses no fixture because the comparison is plain arithmetic and touches no file or engine state.
TEST(LevelProgressScoreTest, BetterGradeReplacesTheStoredScore) {
    struct Case {
        int stored;
        ScoreGrade grade;
        bool replaces;
    };
    // Equal grades do not replace each other, as the pairs 0 with S and 4 with D show. A stored -1
    // is replaced by C although it is the smaller number, so a negative score counts as none.
    const Case cases[] = {
        {5, ScoreGrade::S, true},  {5, ScoreGrade::D, true},  {-1, ScoreGrade::C, true},
        {1, ScoreGrade::B, false}, {1, ScoreGrade::A, false}, {1, ScoreGrade::S, true},
        {4, ScoreGrade::C, true},  {0, ScoreGrade::S, false}, {2, ScoreGrade::B, false},
        {4, ScoreGrade::D, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelProgress::IsBetterScore(c.stored, c.grade), c.replaces)
            << "stored " << c.stored << ", grade " << static_cast<int>(c.grade);
}

TEST_F(LevelProgressTest, SaveScoreWritesOnlyABetterGrade) {
    WriteCopy("MapInfo", R"(<Infos><Info levelId="3" score="5"/><Info levelId="4" score="1"/></Infos>)");

    // The caller passes in the stored score along with the level. For level 3, B is 2 and beats 5,
    // so 2 is written. For level 4, B loses to 1, so the call returns false and the file keeps its
    // value.
    EXPECT_TRUE(LevelProgress::SaveScoreIfBetter(3, 5, ScoreGrade::B));
    EXPECT_FALSE(LevelProgress::SaveScoreIfBetter(4, 1, ScoreGrade::B));

    std::vector<std::string> scores;
    for (const pugi::xml_node& e : XmlManager::GetXml("MapInfo", "/Infos/Info", false))
        scores.push_back(e.attribute("score").value());
    EXPECT_EQ(scores, (std::vector<std::string>{"2", "1"}));
}

TEST_F(LevelProgressTest, WinningUnlocksTheNextLevelAndTheLastChangesNothing) {
    const std::string locks =
        R"(<Infos><Info id="0" lock="1"/><Info id="1" lock="0"/><Info id="2" lock="0"/></Infos>)";
    WriteCopy("levelLock", locks);

    // Winning level 0 opens id 1 and no further: id 2 stays at 0.
    LevelProgress::UnlockNextLevel(0);
    std::vector<std::string> after;
    for (const pugi::xml_node& e : XmlManager::GetXml("levelLock", "/Infos/Info", false))
        after.push_back(e.attribute("lock").value());
    EXPECT_EQ(after, (std::vector<std::string>{"1", "1", "0"}));

    // Taken after the first unlock, which has already rewritten the file. Level 2 has no
    // successor, so the text must stay identical from here on.
    const std::string before = ReadCopy("levelLock");
    LevelProgress::UnlockNextLevel(2);
    EXPECT_EQ(ReadCopy("levelLock"), before);
}

} // namespace
