/*
 * Presses the hero's skill buttons and checks three things together: the animator's "skill"
 * integer, the mana left, and which shortcut starts cooling down. The fixture wires a
 * HeroControl2D with three filled shortcuts, runs one frame, then sets cooldowns and mana costs.
 * The last test goes the other way, raising the control's events and watching the hero answer.
 */
#include <gtest/gtest.h>

#include "tests/game/actors/ShortcutFixture.h"

namespace {

class HeroSkillTest : public ShortcutFixture {
protected:
    void SetUp() override {
        ShortcutFixture::SetUp();
        control = world().CreateObject("BattleButtons")->AddComponent<HeroControl2D>();
        for (int id : {2001, 2002, 2003}) {
            control->skillShortcuts.emplace_back(Shortcut(id, false));
        }
        // The shortcuts run their first frame before their cooldown is replaced by 5, so start-up
        // cannot come after it.
        Frames(1);
        for (auto& s : control->skillShortcuts)
            s->CdRate = 5;
        data->skill1CostMp = 30;
        data->skill2CostMp = 50;
        data->skill3CostMp = 80;
        anim().Play("idle");
    }
    void PressSkill(int n) {
        if (n == 1) attack->BtnPressSkill1();
        if (n == 2) attack->BtnPressSkill2();
        if (n == 3) attack->BtnPressSkill3();
    }
    HeroControl2D* control = nullptr;
};

TEST_F(HeroSkillTest, ACastSetsTheSkillTakesTheManaAndStartsItsOwnCooldown) {
    struct Case {
        int skill;
        float mpLeft;
    } cases[] = {{1, 170}, {2, 150}, {3, 120}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& c = cases[i];
        // Mana, animator and cooldowns outlive a press, so each case puts them back; 200 less the
        // second skill's 50 leaves 150.
        data->_mp = 200;
        anim().Play("idle");
        anim().SetInteger("skill", 0);
        for (auto& s : control->skillShortcuts)
            s->isOn = false;
        PressSkill(c.skill);
        EXPECT_EQ(anim().GetInteger("skill"), c.skill);
        EXPECT_FLOAT_EQ(data->_mp, c.mpLeft);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(control->skillShortcuts[k]->isOn, k == i) << "skill " << c.skill << ", slot " << k;
    }
}

TEST_F(HeroSkillTest, WithoutTheManaASkillPressDoesNothing) {
    // The limit is inclusive: 29.9 is short of the cost of 30 and is left untouched, while exactly
    // 30 casts and leaves 0.
    struct Case {
        float mp;
        bool casts;
    } cases[] = {{29.9f, false}, {0, false}, {30, true}};
    for (const auto& c : cases) {
        data->_mp = c.mp;
        anim().SetInteger("skill", 0);
        control->skillShortcuts[0]->isOn = false;
        attack->BtnPressSkill1();
        EXPECT_EQ(anim().GetInteger("skill"), c.casts ? 1 : 0) << c.mp;
        EXPECT_FLOAT_EQ(data->_mp, c.casts ? c.mp - 30 : c.mp) << c.mp;
        EXPECT_EQ(control->skillShortcuts[0]->isOn, c.casts) << "cooldown, " << c.mp;
    }
}

TEST_F(HeroSkillTest, ASecondPressWhileASkillPlaysDoesNothing) {
    data->_mp = 200;
    // Mana is plentiful here, so the playing state alone must refuse the press.
    anim().Play("skill2");
    attack->BtnPressSkill1();
    EXPECT_EQ(anim().GetInteger("skill"), 0);
    EXPECT_FLOAT_EQ(data->_mp, 200);
    EXPECT_FALSE(control->skillShortcuts[0]->isOn);
    EXPECT_FALSE(attack->CanSkill(0));
}

TEST_F(HeroSkillTest, ButtonEventsReachTheHeroThroughTheBattleControls) {
    // The hero subscribed when it first ran, before these controls existed; rewire.
    eng::World::Get().Destroy(heroObject->GetComponent<ACTHeroAttack>());
    // A frame passes so the old component is gone before its replacement arrives; the next frame
    // lets the new one subscribe.
    Frames(1);
    auto* fresh = heroObject->AddComponent<ACTHeroAttack>();
    Frames(1);
    anim().Play("idle");
    control->AttackEventHandle.Raise();
    EXPECT_EQ(anim().GetInteger("atk"), 1);
    control->DodgeEventHandle.Raise();
    EXPECT_TRUE(anim().IsTriggerSet("dodge"));
    eng::World::Get().Destroy(fresh);
    Frames(1);
    EXPECT_EQ(control->AttackEventHandle.Count(), 0u) << "unsubscribed when destroyed";
    EXPECT_EQ(control->Skill3EventHandle.Count(), 0u);
}

} // namespace
