/*
 * Checks what enemies decide: a boss's mood, the coins left at death, the choice of attack, and
 * when to strike, chase or wander. Kind 1001 stands for the ground tier and 2001 for the boss
 * tier. Most reach tests set dis_target, runTarget and the think time by hand and call the AI
 * method directly, so that a limit is met exactly and no frame moves anyone in between. Death and
 * wandering are played out over real frames instead.
 */
#include <cmath>

#include "engine/core/Random.h"
#include "tests/game/actors/EnemyFixture.h"

namespace {
class EnemyBehaviourTest : public EnemyFixture {};

struct MoodCase {
    int loss;
    ACTBossState mood;
};

TEST_F(EnemyBehaviourTest, BossMoodFollowsTheHealthLines) {
    // startHp 100, angry below 50, anxious below 20.
    const MoodCase cases[] = {{40, ACTBossState::Normal},
                              {50, ACTBossState::Normal},
                              {51, ACTBossState::Angry},
                              {80, ACTBossState::Angry},
                              {81, ACTBossState::Anxious}};
    for (const MoodCase& c : cases) {
        ACTEnemy* boss = MakeEnemy("2001", {5, -1.25f, 0});
        // Each boss is new and loses its health in one blow. A loss of 50 leaves 50, which is not
        // below the angry line, and 51 leaves 49, which is. A loss of 80 leaves 20, still angry,
        // and 81 leaves 19, anxious.
        boss->CostHP(c.loss);
        EXPECT_EQ(boss->bossState, c.mood) << "loss " << c.loss;
        EXPECT_EQ(boss->isCalled, c.mood == ACTBossState::Anxious) << "loss " << c.loss;
        world().Destroy(&boss->gameObject());
        Frames(1);
    }
}

TEST_F(EnemyBehaviourTest, DeathDropsOneCoinOrFiveBossCoins) {
    AddItemManager();
    // Both kinds are worth 12. The ordinary enemy drops that as one coin, while the boss splits it
    // in whole numbers, 12 / 5 = 2 for each of five coins, and the remainder is not paid out.
    struct {
        const char* kind;
        size_t coins;
        int value;
    } cases[] = {{"1001", 1, 12}, {"2001", 5, 2}};
    for (const auto& c : cases) {
        ClearCoins();
        ACTEnemy* e = MakeEnemy(c.kind, {5, -1.25f, 0}, 30, 12);
        e->CostHP(30);
        EXPECT_TRUE(e->isDead);
        // Coins appear some time after isDead turns true, so frames run until the first one shows,
        // 900 at the most.
        ASSERT_TRUE(RunUntil([&] { return !CoinValues().empty(); }, 900)) << c.kind;
        const std::vector<int> values = CoinValues();
        EXPECT_EQ(values.size(), c.coins) << c.kind;
        for (int v : values)
            EXPECT_EQ(v, c.value) << c.kind;
        Frames(2);
    }
}

TEST_F(EnemyBehaviourTest, AttackValuesStayWithinTheCount) {
    ACTEnemy* e = MakeEnemy("1001", {5, -1.25f, 0});
    e->atkCount = 3;
    // Indexed by the attack value itself, so slot 0 stays unused. The two range assertions come
    // before the write and keep it inside the array.
    bool seen[4] = {};
    // If the three values are equally likely, the chance that 200 draws miss one of them is about
    // 3 * (2/3)^200, which is practically nil.
    for (int i = 0; i < 200; ++i) {
        e->SetAttack();
        const int v = e->_animator->GetInteger("atk");
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        seen[v] = true;
        e->SetIdle();
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

// Ground tier: lines up at exactly dis_atk_y (>=); boss: may attack there (>).
TEST_F(EnemyBehaviourTest, ReachComparisonsAtTheLimits) {
    GameSetting::isGame = true;
    struct {
        const char* kind;
        bool attacks;
    } cases[] = {{"1001", false}, {"2001", true}};
    for (const auto& c : cases) {
        ACTEnemy* e = MakeEnemy(c.kind, {0.5f, -1.25f, 0});
        e->dis_atk = 1;
        e->dis_atk_y = 0.25f;
        // With no think time to wait out, the decision falls in the single EnemyAI call below.
        e->mEnemyData.thinkTime = 0;
        // The hero at x 0, exactly dis_atk_y away in y.
        heroObject->transform().SetPosition({0, -1.0f, 0});
        // The heights differ by -1.0 - (-1.25) = 0.25. These numbers are exact in binary, so the
        // distance equals dis_atk_y with no rounding to blur the comparison.
        e->transform().SetPosition({0.5f, -1.25f, 0});
        e->runTarget = heroObject->transform().position();
        e->dis_target = 0.5f;
        e->SetIdle();
        e->EnemyAI();
        EXPECT_EQ(e->_animator->GetInteger("atk") != 0, c.attacks) << c.kind;
        EXPECT_EQ(e->_animator->GetBool("run"), !c.attacks) << c.kind;
        world().Destroy(&e->gameObject());
        Frames(1);
    }
}

// Ground tier: has reached its target only strictly inside dis_atk (<); at exactly
// dis_atk it still walks its wander course and does not take the hero as its target.
TEST_F(EnemyBehaviourTest, GroundTierReachesItsTargetOnlyInsideTheReach) {
    GameSetting::isGame = true;
    ACTEnemy* e = MakeEnemy("1001", {0, -1.25f, 0});
    heroObject->transform().SetPosition({-6, -1.25f, 0});
    e->dis_atk = 1;
    const struct {
        float dis;
        bool reached;
    } cases[] = {{0.99f, true}, {1.0f, false}};
    for (const auto& c : cases) {
        // Set again for each case, because the first one replaces runTarget with the hero's
        // position.
        const eng::Vector3 wander{5, -1.0f, 0};
        e->runTarget = wander;
        // The hero really stands 6 units away, so this shows that the method goes by the stored
        // dis_target and does not measure the distance anew.
        e->dis_target = c.dis;
        e->aiThankLastTime = eng::Time::time(); // no wander decision this frame
        e->OnEnemy_LowAI();
        EXPECT_EQ(e->runTarget == heroObject->transform().position(), c.reached) << c.dis;
    }
}

TEST_F(EnemyBehaviourTest, BossChasesBeyondReachButNotAtIt) {
    GameSetting::isGame = true;
    ACTEnemy* boss = MakeEnemy("2001", {3, -1.25f, 0});
    heroObject->transform().SetPosition({0, -1.25f, 0});
    boss->dis_atk = 1;
    // A long think time counted from now means no new decision is due, which leaves the distance
    // to settle whether the boss runs.
    boss->mEnemyData.thinkTime = 100;
    boss->aiThankLastTime = eng::Time::time();
    const struct {
        float dis;
        bool runs;
    } cases[] = {{1.0f, false}, {1.01f, true}};
    for (const auto& c : cases) {
        boss->transform().SetPosition({c.dis, -1.25f, 0});
        boss->dis_target = c.dis;
        // Puts the boss at rest first, so that the run flag read below comes from this OnBossAI
        // call.
        boss->SetIdle();
        boss->OnBossAI();
        EXPECT_EQ(boss->_animator->GetBool("run"), c.runs) << c.dis;
    }
}

TEST_F(EnemyBehaviourTest, AnEnemyThatCannotReachItsTargetKeepsMoving) {
    GameSetting::isGame = true;
    ACTEnemy* e = MakeEnemy("1001", {5, -1.25f, 0});
    // The hero far away: the enemy wanders and never stands still for long.
    heroObject->transform().SetPosition({-20, -1.25f, 0});
    e->runTarget = {1000, 50, 0}; // nowhere it can go
    int stillSeconds = 0;
    eng::Vector3 last = e->transform().position();
    for (int s = 0; s < 20; ++s) {
        Frames(60);
        const eng::Vector3 now = e->transform().position();
        // Compares positions one second (60 frames) apart and starts again from 0 after any second
        // with movement. Pauses of up to 5 seconds in a row are accepted, and a sixth fails.
        stillSeconds = (eng::Vector3::Distance(now, last) < 0.01f) ? stillSeconds + 1 : 0;
        EXPECT_LT(stillSeconds, 6) << "standing since second " << s;
        last = now;
    }
    EXPECT_FALSE(e->isDead);
}
} // namespace
