/*
 * Buys attribute points and checks the coins, the hero's record and the saved document. A press
 * takes the coins at once and leaves the point pending; Cancel gives the coins back, while Ok
 * moves the points into the record, the live hero and the save. The hero is seeded before Build,
 * which reads it, and a press is ended with ExitBtn, since a held one goes on buying as frames
 * run.
 */
#include <gtest/gtest.h>

#include "tests/game/knapsack/KnapsackFixture.h"

namespace {

class AttrTest : public KnapsackFixture {};

TEST_F(AttrTest, DefenceStopsAtFifty) {
    // Defence starts at 49 and a point costs 25, so the first purchase leaves 975 coins.
    SeedHero(500, 200, 25, 49, 1000);
    Build();
    attr->AddDefClick();
    attr->ExitBtn();
    EXPECT_EQ(attr->defPoint, 1);
    EXPECT_EQ(manager->myMoney, 975);
    attr->AddDefClick();
    EXPECT_EQ(attr->defPoint, 1) << "49 + 1 + 1 passes 50";
    EXPECT_EQ(manager->myMoney, 975) << "no coins taken";
    EXPECT_EQ(Notice(), "DEF Points Max");
    EXPECT_EQ(dialogue->tips->color, eng::Color::White());
}

TEST_F(AttrTest, CancelRefundsEveryPendingPoint) {
    SeedHero(500, 200, 25, 5, 100);
    Build();
    for (int i = 0; i < 3; ++i) {
        attr->AddHPClick();
        attr->ExitBtn();
    }
    EXPECT_EQ(attr->addHp->text, "+3");
    // Three points at 2 coins each: 100 - 6 = 94.
    EXPECT_EQ(manager->myMoney, 94);
    attr->CancelClick();
    EXPECT_EQ(manager->myMoney, 100);
    EXPECT_EQ(attr->hpPoint, 0);
    EXPECT_EQ(attr->addHp->text, "0");
    EXPECT_EQ(attr->costedMoney, 0);
    EXPECT_EQ(records->GetHeroInfo().hp, 500);
}

TEST_F(AttrTest, ExactCoinsBuyAPointAndThenRunOut) {
    // An attack point costs 15, exactly the coins at hand.
    SeedHero(500, 200, 25, 5, 15);
    Build();
    attr->AddAtkClick();
    attr->ExitBtn();
    EXPECT_EQ(attr->atkPoint, 1);
    EXPECT_EQ(manager->myMoney, 0);
    attr->AddAtkClick();
    EXPECT_EQ(attr->atkPoint, 1);
    EXPECT_EQ(Notice(), "Coins Shortage!");
    EXPECT_EQ(dialogue->tips->color, eng::Color::Red());
}

TEST_F(AttrTest, NegativeValuesShowClampedAndTheSaveKeepsTheFile) {
    SeedHero(-5, 200, -1, 5, 100);
    Build();
    EXPECT_EQ(attr->_hp->text, "1");
    EXPECT_EQ(attr->_atk->text, "0");
    EXPECT_EQ(records->GetHeroInfo().hp, 1);
    // The record shows 1, but the document still holds -5, and the refused save must leave it
    // untouched.
    const std::string before = Saved("HeroInfo");
    attr->OkClick();
    EXPECT_EQ(Saved("HeroInfo"), before);
    EXPECT_EQ(Notice(), "Could not save HeroInfo: -5 is out of its range 1 to 1000000000");
}

TEST_F(AttrTest, HoldingBuysOneAtThePressAndOneEveryTwentyFrames) {
    // Points are 1 + frames / 20, rounded down: 59 frames give 1 + 2 = 3, and 60 give 4.
    struct Case {
        int frames;
        int points;
    } cases[] = {{59, 3}, {60, 4}, {19, 1}, {20, 2}};
    for (const Case& c : cases) {
        world().Clear();
        SeedHero(500, 200, 25, 5, 1000);
        Build();
        attr->AddMPClick();
        Frames(c.frames);
        attr->ExitBtn();
        // Longer than one interval, so a press that outlived ExitBtn would buy again.
        Frames(30);
        EXPECT_EQ(attr->mpPoint, c.points) << c.frames << " frames";
        EXPECT_EQ(manager->myMoney, 1000 - 3 * c.points);
    }
}

TEST_F(AttrTest, OkAppliesTheRecordToTheHeroAndSavesIt) {
    SeedHero(500, 200, 25, 5, 1000);
    Build();
    attr->AddHPClick();
    attr->ExitBtn();
    attr->AddDefClick();
    attr->ExitBtn();
    attr->OkClick();
    EXPECT_EQ(records->GetHeroInfo().hp, 501);
    EXPECT_EQ(records->GetHeroInfo().defend, 6);
    EXPECT_EQ(hero->heroInfo->startHp, 501) << "the maximum follows";
    EXPECT_EQ(attr->_hp->text, "501");
    EXPECT_EQ(attr->addHp->text, "0");
    EXPECT_EQ(attr->costedMoney, 0);
    const std::string doc = Saved("HeroInfo");
    EXPECT_NE(doc.find("hp=\"501\""), std::string::npos);
    EXPECT_NE(doc.find("def=\"6\""), std::string::npos);
    // 1000 - 2 for health - 25 for defence = 973.
    EXPECT_NE(doc.find("money=\"973\""), std::string::npos);
    attr->CancelClick();
    EXPECT_EQ(manager->myMoney, 973) << "nothing left to refund";
}

} // namespace
