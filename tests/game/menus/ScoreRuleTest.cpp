/*
 * Feeds two tables of plain values through the grading code. One hands combo, time and health
 * figures with their thresholds to ScoreRule::Account and checks three pass flags and the grade;
 * the other asks LevelProgress::IsBetterScore whether a new grade may replace the stored number.
 * In the first table a missed criterion costs one grade, from S with none missed down to C with
 * three.
 */
#include <gtest/gtest.h>

#include "game/data/LevelProgress.h"
#include "game/menus/ScoreRule.h"

namespace {

struct GradeCase {
    const char* name;
    // Rows are filled by position, so a change to the order here silently shifts the numbers of
    // the table below.
    int myCombo, standardCombo, remainTime, startTime, pctTime, remainHP, startHP, pctHP;
    bool combo, time, hp;
    ScoreGrade grade;
};

class ScoreRuleTest : public ::testing::TestWithParam<GradeCase> {};

TEST_P(ScoreRuleTest, CountsTheFailedCriteria) {
    const GradeCase& c = GetParam();
    ScoreInfo in;
    in.myCombo = c.myCombo;
    in.standardCombo = c.standardCombo;
    in.remainTime = c.remainTime;
    in.startTime = c.startTime;
    in.pctTime = c.pctTime;
    in.remainHP = c.remainHP;
    in.startHP = c.startHP;
    in.pctHP = c.pctHP;
    const ScoreInfo out = ScoreRule::Account(in);
    EXPECT_EQ(out.isComboPass, c.combo);
    EXPECT_EQ(out.isTimePass, c.time);
    EXPECT_EQ(out.isHPPass, c.hp);
    EXPECT_EQ(out.scoreGrade, c.grade);
    // Only the outcome is filled; the input stays as it was.
    EXPECT_EQ(out.myCombo, 0);
    EXPECT_EQ(in.myCombo, c.myCombo);
}

// Reaching a threshold exactly is a pass: 50 percent of 90 is 45, so 45 passes and 44 fails.
// Fractions are dropped: 50 percent of 7 is 3.5, yet 3 passes and 2 does not. A threshold of zero
// is met by zero.
INSTANTIATE_TEST_SUITE_P(
    Table, ScoreRuleTest,
    ::testing::Values(
        GradeCase{"AllMet", 12, 10, 60, 120, 25, 400, 500, 30, true, true, true, ScoreGrade::S},
        GradeCase{"ComboMissed", 9, 10, 60, 120, 25, 400, 500, 30, false, true, true, ScoreGrade::A},
        GradeCase{"ComboEqual", 10, 10, 0, 120, 25, 0, 500, 30, true, false, false, ScoreGrade::B},
        GradeCase{"NoneMet", 0, 10, 0, 120, 25, 0, 500, 30, false, false, false, ScoreGrade::C},
        GradeCase{"Ninety50Needs45", 0, 0, 45, 90, 50, 0, 0, 0, true, true, true, ScoreGrade::S},
        GradeCase{"Ninety50Short", 0, 0, 44, 90, 50, 0, 0, 0, true, false, true, ScoreGrade::A},
        GradeCase{"Seven50Needs3", 0, 0, 3, 7, 50, 0, 0, 0, true, true, true, ScoreGrade::S},
        GradeCase{"Seven50Two", 0, 0, 2, 7, 50, 0, 0, 0, true, false, true, ScoreGrade::A},
        GradeCase{"PctTimeZero", 0, 0, 0, 120, 0, 0, 0, 0, true, true, true, ScoreGrade::S}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredCase {
    const char* name;
    int stored;
    ScoreGrade grade;
    bool better;
};

class StoredGradeTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredGradeTest, OnlyABetterGradeReplacesTheStoredOne) {
    const StoredCase& c = GetParam();
    EXPECT_EQ(LevelProgress::IsBetterScore(c.stored, c.grade), c.better);
}

// Stored grades are numbers where lower is better, with S as 0. An equal grade does not count as
// better. Both 5 and -1 stand for no grade yet, so even a C replaces -1, which a bare comparison
// would rank above S.
INSTANTIATE_TEST_SUITE_P(Table, StoredGradeTest,
                         ::testing::Values(StoredCase{"AByS", 1, ScoreGrade::S, true},
                                           StoredCase{"BByB", 2, ScoreGrade::B, false},
                                           StoredCase{"SByA", 0, ScoreGrade::A, false},
                                           StoredCase{"NoneByD", 5, ScoreGrade::D, true},
                                           StoredCase{"NegativeByC", -1, ScoreGrade::C, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
