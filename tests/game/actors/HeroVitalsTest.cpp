/*
 * Checks how the hero's health and mana change and how the bars and floating tips show it. Tests
 * call ACTHeroData directly, then read the numbers, the tip texts and the bar images found by
 * their scene paths. The hero's record is shared with the data object: a defence changed there
 * counts from the next hit.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/actors/HeroFixture.h"

namespace {

class HeroVitalsTest : public HeroFixture {
protected:
    // The newest tip is the first child of the UI.
    std::string NewestTip() {
        // A missing UI, child or Text yields an empty string, so a tip that never appeared fails
        // the comparison instead of crashing.
        eng::SceneObject* ui = world().Find("Canvas/UI");
        if (!ui || ui->children().empty()) return {};
        auto* t = ui->children().front()->GetComponent<eng::Text>();
        return t ? t->text : std::string();
    }
    eng::Image* Bar(const char* path) { return world().Find(path)->GetComponent<eng::Image>(); }
    std::string BarText(const char* path) { return world().Find(path)->GetComponent<eng::Text>()->text; }
};

// The blocked part is a percentage cut to a whole number: 50 against 3 is 1.5 and blocks 1. Single
// precision also shows where the exact product is whole: 30 against 10 blocks 2, not 3. Integer
// arithmetic would change these results.
TEST(HeroDefence, AbsorbsInSinglePrecision) {
    struct Case {
        int defend, value, blocked;
    } cases[] = {
        {0, 10, 0}, {50, 3, 1}, {50, 1, 0}, {10, 10, 0}, {30, 10, 2}, {25, 4, 1}, {30, 45, 13}, {50, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ACTHeroData::Blocked(c.value, c.defend), c.blocked) << c.defend << " against " << c.value;
}

TEST_F(HeroVitalsTest, HitsShowWhatTheyCostOrMiss) {
    struct Case {
        int defend, value;
        const char* tip;
        float hpAfter;
    } cases[] = {
        {0, 10, "-10", 490},  {50, 3, "-2", 498},  {50, 1, "-1", 499},
        {10, 10, "-10", 490}, {0, 0, "Miss", 500},
    };
    for (const auto& c : cases) {
        record.defend = c.defend;
        data->_hp = 500;
        data->CostHP(c.value);
        EXPECT_EQ(NewestTip(), c.tip) << c.defend << " against " << c.value;
        EXPECT_FLOAT_EQ(data->_hp, c.hpAfter);
    }
}

TEST_F(HeroVitalsTest, HealthStopsAtZeroAndTheHeroDies) {
    data->CostHP(800);
    EXPECT_FLOAT_EQ(data->_hp, 0);
    EXPECT_TRUE(hero->isDead);
    EXPECT_EQ(BarText("Canvas/UI/HeroBarBg/hp_text"), "0/500");
}

TEST_F(HeroVitalsTest, AddHPAtFullStillShowsItsTip) {
    data->AddHP(20);
    EXPECT_FLOAT_EQ(data->_hp, 500);
    EXPECT_EQ(NewestTip(), "+20");
    data->_hp = 450;
    data->AddHP(20);
    EXPECT_FLOAT_EQ(data->_hp, 470);
}

TEST_F(HeroVitalsTest, CostMPBelowZeroLeavesZeroAndTellsIt) {
    int told = -1, calls = 0;
    struct Listener {
        int* told;
        int* calls;
    } l{&told, &calls};
    data->EventChanageMPHandle.Add(&l, [&](int mp) {
        told = mp;
        ++calls;
    });
    data->CostMP(250);
    EXPECT_FLOAT_EQ(data->_mp, 0);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(data->canSkill(1));
    // A cost equal to the mana left is affordable, so a free skill still passes at zero.
    EXPECT_TRUE(data->canSkill(0));
    data->AddMP(500);
    EXPECT_EQ(told, 200) << "mana stops at its maximum";
}

TEST_F(HeroVitalsTest, AnUpgradeMovesTheMaximumNotTheCurrentValue) {
    data->CostHP(15);
    record.hp = 600;
    data->SetStartInfo(record, false);
    // 500 less 15 is 485, and raising the maximum to 600 must not refill it.
    EXPECT_EQ(BarText("Canvas/UI/HeroBarBg/hp_text"), "485/600");
    EXPECT_EQ(record.startHp, 600);
}

TEST_F(HeroVitalsTest, TheTrailingBarFollowsAfterADelay) {
    data->CostHP(250);
    EXPECT_FLOAT_EQ(Bar("Canvas/UI/HeroBarBg/hp/hp_real")->fillAmount, 0.5f) << "the immediate bar jumps";
    // Counted from the hit, the checks fall at about 0.18 s, 0.68 s and 1.35 s: before the
    // trailing bar moves, during its slide from 1 to 0.5, and after it has settled.
    Frames(11); // 0.18 s
    EXPECT_FLOAT_EQ(Bar("Canvas/UI/HeroBarBg/hp")->fillAmount, 1.0f) << "still waiting";
    Frames(30);
    const float mid = Bar("Canvas/UI/HeroBarBg/hp")->fillAmount;
    EXPECT_LT(mid, 1.0f);
    EXPECT_GT(mid, 0.5f);
    Frames(40);
    EXPECT_NEAR(Bar("Canvas/UI/HeroBarBg/hp")->fillAmount, 0.5f, 1e-4f) << "done within 1.2 s";
}

TEST_F(HeroVitalsTest, ReliveRestoresBoth) {
    data->CostHP(100);
    data->CostMP(100);
    data->Relive();
    EXPECT_EQ(data->GetHP(), 500);
    EXPECT_EQ(data->GetMP(), 200);
    EXPECT_EQ(BarText("Canvas/UI/HeroBarBg/mp_text"), "200/200");
}

} // namespace
