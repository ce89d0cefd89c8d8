/*
 * Checks when the fight banner plays: at once if no boss visits, otherwise after the boss has let
 * the fight begin. The boss manager's BossShow flag and GameSetting::isGame are the state these
 * cases turn on, so the tests set them before the banner is made. MakeBanner gives the helper a
 * scale tween that does not start by itself, and the tests watch that tween and the event log.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenAnimation.h"
#include "game/assets/AssetManager.h"
#include "game/level/BossChanllengeManager.h"
#include "game/level/FightHelper.h"
#include "tests/game/level/ChallengeFixture.h"

namespace {

class FightHelperTest : public ChallengeFixture {
protected:
    void MakeBanner() {
        eng::SceneObject* o = world().CreateObject("FightBanner");
        // Starts at zero scale, so the banner cannot be seen until its tween grows it to full size
        // in 0.4 s.
        o->transform().localScale = {0, 0, 1};
        tween = o->AddComponent<eng::TweenAnimation>();
        tween->animationType = eng::TweenAnimation::Kind::Scale;
        tween->endValue = {1, 1, 1};
        tween->duration = 0.4f;
        // With autoPlay off, a playing tween can be put down to FightHelper.
        tween->autoPlay = false;
        tween->autoKill = false;
        o->AddComponent<FightHelper>()->tween = tween;
    }
    bool Played() { return Count(Events(), "\"event\":\"fight_banner\"") > 0; }

    eng::TweenAnimation* tween = nullptr;
};

TEST_F(FightHelperTest, WithoutABossEntranceTheBannerPlaysAtOnce) {
    GameSetting::curLevelId = 1;
    world().CreateObject("Bosses")->AddComponent<BossChanllengeManager>();
    GameSetting::isGame = false; // the banner does not wait for the fight when nobody visits
    MakeBanner();
    Frames(2, 0.01f);
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_TRUE(Played());
}

TEST_F(FightHelperTest, ABossEntranceHoldsTheBannerUntilTheFightStarts) {
    // Whenever within its look-out the fight starts, the banner follows within 0.02 s.
    constexpr float dt = 0.002f;
    // The offsets 0, 3, up to 24 steps of 2 ms move the start of the fight by 0 to 48 ms. That
    // covers more than two spans of 0.02 s, so a start that falls badly between two looks of the
    // helper would show.
    for (int offset = 0; offset < 25; offset += 3) {
        world().Clear();
        eng::Time::Reset();
        GameSetting::curLevelId = 1;
        auto* bosses = world().CreateObject("Bosses")->AddComponent<BossChanllengeManager>();
        bosses->BossShow = true;
        GameSetting::isGame = false;
        MakeBanner();
        Frames(1500 + offset, dt); // a three-second entrance
        ASSERT_FALSE(tween->IsPlaying());
        ASSERT_TRUE(bosses->BossShow);
        GameSetting::isGame = true;
        const float started = eng::Time::time();
        // The one-second limit ends the loop if the banner never plays; the check below then fails
        // instead of the test hanging.
        while (!tween->IsPlaying() && eng::Time::time() - started < 1)
            Frames(1, dt);
        // One step is added to the limit because the loop can notice the tween only at the end of
        // a step.
        EXPECT_LE(eng::Time::time() - started, 0.02f + dt) << "offset " << offset;
        EXPECT_FALSE(bosses->BossShow);
    }
    EXPECT_TRUE(Played());
}

TEST_F(FightHelperTest, TheBannerWaitsForAVisitingBossEvenWhilePlayRuns) {
    GameSetting::curLevelId = 3;
    auto prefab = std::make_shared<eng::Prefab>();
    prefab->name = prefab->root.name = "Visitor";
    AssetManager::assetDict["Visitor"] = prefab;
    auto* bosses = world().CreateObject("Bosses")->AddComponent<BossChanllengeManager>();
    // Two names, because the boss that holds the banner in level 3 is the one at index 1,
    // destroyed below.
    bosses->bossNames = {"Visitor", "Visitor"};
    bosses->Init();
    GameSetting::isGame = true; // for a moment, before the boss holds play
    MakeBanner();
    Frames(50, 0.01f);
    EXPECT_FALSE(tween->IsPlaying());
    // isGame alone did not release the banner during the half second above; the end of this boss
    // does.
    world().Destroy(bosses->bosses[1].get());
    Frames(5, 0.01f);
    EXPECT_TRUE(tween->IsPlaying());
    AssetManager::assetDict.erase("Visitor");
}

// No boss manager exists in this world, and the banner plays all the same. After 0.6 s it has
// grown to full size, and by 2.6 s it has shrunk back to nothing.
TEST_F(FightHelperTest, TheBannerGoesAwayAfterItsMoment) {
    MakeBanner();
    Frames(30, 0.02f);
    EXPECT_GT(tween->gameObject().transform().localScale.x, 0.9f);
    Frames(100, 0.02f);
    EXPECT_NEAR(tween->gameObject().transform().localScale.x, 0, 1e-4);
}

} // namespace
