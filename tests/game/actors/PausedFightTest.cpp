/*
 * Checks that key presses have no effect on the fight when they should not: the skill key behind
 * an open knapsack or in stopped time, and the debug keys in a normal run. Keys go through the
 * global input state, as real ones would, and the effect is read from mana, cooldown or health.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "engine/core/RunFlags.h"
#include "engine/input/Input.h"
#include "game/flow/DebugKeys.h"
#include "game/knapsack/Knapsack.h"
#include "tests/game/actors/ShortcutFixture.h"

namespace {

// Keys as a player presses them: down for one frame, then up.
class PausedFightTest : public ShortcutFixture {
protected:
    void SetUp() override {
        ShortcutFixture::SetUp();
        eng::Input::Reset();
        control = world().CreateObject("BattleButtons")->AddComponent<HeroControl2D>();
        control->skillShortcuts.emplace_back(Shortcut(2001, false));
        Frames(1);
        data->skill1CostMp = 30;
        anim().Play("idle");
    }
    void TearDown() override {
        // Input, the debug flag and the time scale are global and outlive the world, so a value
        // left here would leak into the next test.
        eng::Input::Reset();
        eng::RunFlags::debug = false;
        eng::Time::setTimeScale(1);
        ShortcutFixture::TearDown();
    }
    void Press(SDL_Keycode key) {
        // BeginFrame comes before each key change, so the press and the release belong to
        // different input frames.
        eng::Input::BeginFrame();
        eng::Input::SetKey(key, true);
        Frames(1);
        eng::Input::BeginFrame();
        eng::Input::SetKey(key, false);
    }
    HeroControl2D* control = nullptr;
};

TEST_F(PausedFightTest, BehindTheKnapsackOrInStoppedTimeTheSkillKeySpendsNothing) {
    auto* knapsack = world().CreateObject("Knapsack")->AddComponent<Knapsack>();
    struct Case {
        const char* what;
        // The second case keeps time running behind the knapsack, proving that the open knapsack
        // blocks the key by itself.
        bool knapsackShown;
        float timeScale;
        bool casts;
    } cases[] = {{"the knapsack open", true, 0, false},
                 {"the knapsack open, time running", true, 1, false},
                 {"time stopped (a window)", false, 0, false},
                 {"the fight running", false, 1, true}};
    for (const auto& c : cases) {
        data->_mp = 200;
        control->skillShortcuts[0]->isOn = false;
        anim().Play("idle");
        anim().SetInteger("skill", 0);
        knapsack->isShow = c.knapsackShown;
        eng::Time::setTimeScale(c.timeScale);
        Press(SDLK_u);
        EXPECT_EQ(data->_mp < 200, c.casts) << c.what;
        EXPECT_EQ(control->skillShortcuts[0]->isOn, c.casts) << c.what << ": the cooldown";
    }
}

TEST_F(PausedFightTest, TheDebugHitsNeedTheDebugOption) {
    world().CreateObject("DebugKeys")->AddComponent<DebugKeys>();
    Frames(1);
    const float hp = data->_hp;
    Press(SDLK_2);
    EXPECT_FLOAT_EQ(data->_hp, hp) << "key 2 hurt the hero in a normal run";

    eng::RunFlags::debug = true;
    // A new component is made after the flag is set, so it starts with debugging on. Only a loss
    // of health is checked, not its amount.
    world().CreateObject("DebugKeys")->AddComponent<DebugKeys>();
    Frames(1);
    Press(SDLK_2);
    EXPECT_LT(data->_hp, hp) << "with --debug key 2 hits everyone";
}

} // namespace
