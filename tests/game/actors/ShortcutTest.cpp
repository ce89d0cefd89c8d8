/*
 * Checks the cooldown of a skill shortcut, its mana gate, and how HeroControl2D loads slots and
 * passes on clicks. A click starts a timer that shrinks the mask frame by frame; lack of mana
 * covers the mask and freezes that timer. The tests step time in large slices to make the expected
 * values exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/actors/ShortcutFixture.h"

namespace {

class ShortcutTest : public ShortcutFixture {
protected:
    SkillShortcut2D* Ready(float cdRate, float cost = 0) {
        SkillShortcut2D* s = Shortcut(2001, false);
        // The shortcut runs once before its cooldown and cost are set, so the test's values are
        // the last ones written.
        Frames(1);
        s->CdRate = cdRate;
        s->costMp = cost;
        return s;
    }
};

TEST_F(ShortcutTest, CooldownCountsDownFiveToOne) {
    SkillShortcut2D* s = Ready(5);
    EXPECT_FLOAT_EQ(Fill(s), 0) << "created uncovered";
    s->OnClick();
    EXPECT_TRUE(s->isOn);
    EXPECT_FALSE(Clickable(s));
    EXPECT_FLOAT_EQ(Fill(s), 1);
    std::vector<std::string> shown;
    for (int i = 0; i < 20 && s->isOn; ++i) {
        Frames(1, 0.5f);
        // Only changes of text are collected, and only while cooling. Half-second steps show
        // rounding up: 4.5 s left reads "5" and 0.5 s reads "1", so "0" never appears.
        if (s->isOn && (shown.empty() || shown.back() != s->ctText->text)) shown.push_back(s->ctText->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_FALSE(s->isOn);
    EXPECT_TRUE(Clickable(s));
    EXPECT_FALSE(s->ctText->enabled());
    // The timer is wound back to the full cooldown once it ends, ready for the next click.
    EXPECT_FLOAT_EQ(s->timer, 5);
    EXPECT_LE(Fill(s), 0);
}

TEST_F(ShortcutTest, MaskShrinksWithTheTimer) {
    SkillShortcut2D* s = Ready(4);
    s->OnClick();
    Frames(1, 1.0f);
    // The fill is the share of time left: 3 of 4 seconds gives 0.75.
    EXPECT_FLOAT_EQ(Fill(s), 0.75f);
    s->OnClick();
    EXPECT_FLOAT_EQ(s->timer, 3) << "a click while cooling changes nothing";
}

// Affordability looks at whole mana: 9.9 is passed on as 9 and misses a cost of 10, while 10.5 is
// passed on as 10 and meets it. A lacking slot is fully covered, yet its button stays clickable.
TEST_F(ShortcutTest, ManaGatesBySkillCost) {
    struct Case {
        float cost;
        float mana;
        bool affordable;
        float fill;
    } cases[] = {
        {10, 9.9f, false, 1}, {10, 10, true, 0}, {10, 10.5f, true, 0}, {0, 0, true, 0}, {80, 30, false, 1}};
    SkillShortcut2D* s = Ready(5);
    for (const auto& c : cases) {
        s->costMp = c.cost;
        data->_mp = c.mana;
        data->CostMP(0); // raises the mana change with the mana truncated
        EXPECT_EQ(s->canNextUse, c.affordable) << c.cost << " of " << c.mana;
        EXPECT_FLOAT_EQ(Fill(s), c.fill) << c.cost << " of " << c.mana;
        EXPECT_TRUE(Clickable(s)) << "lack of mana leaves the button on";
    }
}

TEST_F(ShortcutTest, StarvingFreezesARunningCooldown) {
    SkillShortcut2D* s = Ready(5, 10);
    s->OnClick();
    Frames(1, 1.0f);
    s->Refresh(9);
    EXPECT_EQ(s->ctText->text, "");
    // Four seconds pass without touching the 4 s left. After mana returns, one more second leaves
    // 3 of 5, hence the fill of 0.6.
    Frames(4, 1.0f);
    EXPECT_FLOAT_EQ(s->timer, 4) << "frozen";
    EXPECT_FLOAT_EQ(Fill(s), 1);
    s->Refresh(10);
    EXPECT_FLOAT_EQ(Fill(s), 0) << "cleared for one frame";
    Frames(1, 1.0f);
    EXPECT_FLOAT_EQ(s->timer, 3) << "continues from where it stood";
    EXPECT_FLOAT_EQ(Fill(s), 0.6f);
}

// With nothing to count, the click still turns the cooldown on; the next frame turns it off.
TEST_F(ShortcutTest, ZeroCooldownEndsInTheFirstStep) {
    SkillShortcut2D* s = Ready(0);
    s->OnClick();
    EXPECT_TRUE(s->isOn);
    EXPECT_FLOAT_EQ(s->timer, 0);
    Frames(1);
    EXPECT_FALSE(s->isOn);
    EXPECT_FLOAT_EQ(s->timer, 0);
    EXPECT_LE(Fill(s), 0);
    EXPECT_TRUE(Clickable(s));
}

TEST_F(ShortcutTest, EmptySlotsTakeNoClicksUntilLoaded) {
    SkillShortcut2D* s = Shortcut(2002, true);
    Frames(1);
    EXPECT_TRUE(s->isEmpty);
    EXPECT_FALSE(Clickable(s));
    EXPECT_FLOAT_EQ(s->CdRate, 0);
    s->OnClick();
    EXPECT_FALSE(s->isOn) << "an empty slot does not cool down";
    s->Load();
    EXPECT_FALSE(s->isEmpty);
    EXPECT_TRUE(Clickable(s));
    s->CdRate = 3;
    s->OnClick();
    s->UnLoad();
    EXPECT_TRUE(s->isOn) << "unloading leaves a running countdown";
    // Four seconds outlast the cooldown of 3, and its end must not switch an emptied slot's button
    // back on.
    Frames(1, 4.0f);
    EXPECT_FALSE(s->isOn);
    EXPECT_FALSE(Clickable(s)) << "an empty slot stays off after its countdown";
}

TEST_F(ShortcutTest, LoadAndUnloadByIdReachEveryMatchingSlot) {
    auto* control = world().CreateObject("BattleButtons")->AddComponent<HeroControl2D>();
    SkillShortcut2D* a = Shortcut(2001, true);
    SkillShortcut2D* b = Shortcut(2001, true);
    SkillShortcut2D* c = Shortcut(2003, true);
    control->skillShortcuts = {a, b, c};
    Frames(1);
    control->SetLoadSkillToShortCut(2002);
    EXPECT_TRUE(a->isEmpty && b->isEmpty && c->isEmpty) << "no slot has that id";
    control->SetLoadSkillToShortCut(2001);
    EXPECT_FALSE(a->isEmpty);
    EXPECT_FALSE(b->isEmpty);
    EXPECT_TRUE(c->isEmpty);
    control->SetUnLoadSkillToShortCut(2001);
    EXPECT_TRUE(a->isEmpty && b->isEmpty);
}

TEST_F(ShortcutTest, ClicksRaiseTheirEventsAndTheHudTakesEveryListenerWithIt) {
    eng::SceneObject* hud = world().CreateObject("BattleButtons");
    auto* control = hud->AddComponent<HeroControl2D>();
    eng::Button* buttons[] = {NewButton("Attack"), NewButton("Dodge"), NewButton("S1"), NewButton("S2"),
                              NewButton("S3")};
    // The buttons are assigned before the first frame, in which the control starts listening to
    // them.
    control->btn_attack = buttons[0];
    control->btn_dodge = buttons[1];
    control->btn_skill1 = buttons[2];
    control->btn_skill2 = buttons[3];
    control->btn_skill3 = buttons[4];
    Frames(1);
    int raised[5] = {};
    HeroControl2D::OnAttackEvent* events[] = {&control->AttackEventHandle, &control->DodgeEventHandle,
                                              &control->Skill1EventHandle, &control->Skill2EventHandle,
                                              &control->Skill3EventHandle};
    for (int i = 0; i < 5; ++i)
        events[i]->Add(this, [&raised, i] { ++raised[i]; });
    for (int i = 0; i < 5; ++i) {
        buttons[i]->Press();
        // Counts add up over the loop: after button i, events 0 to i have been raised once and the
        // later ones not at all.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(raised[k], k <= i ? 1 : 0) << "button " << i << ", event " << k;
    }
    int tutorial = 0;
    buttons[0]->onClick.Add(this, [&tutorial] { ++tutorial; });
    buttons[0]->Press();
    EXPECT_EQ(tutorial, 1);
    // The buttons are separate objects and survive the HUD, so their listener lists can still be
    // counted and pressed afterwards.
    world().Destroy(hud);
    Frames(1);
    for (eng::Button* b : buttons)
        EXPECT_EQ(b->onClick.Count(), 0u);
    buttons[0]->Press();
    EXPECT_EQ(tutorial, 1) << "the tutorial's listener went with the HUD";
}

} // namespace
