/*
 * Runs real enemies frame by frame on the Hard setting to see that the crowd rules hold in actual
 * play. Each enemy is tuned to attack at almost every chance, which puts pressure on the limit of
 * two swings. The difficulty override and the street's crowd are shared by the whole process, so
 * they are set up before each test and cleared after it.
 */
#include <array>
#include <cmath>

#include "game/actors/EnemyCrowd.h"
#include "game/common/GameDifficulty.h"
#include "tests/game/actors/EnemyFixture.h"

namespace {

// Enemies from the real templates on Hard, around a hero that stands still.
class HardEnemyTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        GameDifficulty::SetOverride(GameDifficulty::Level::Hard);
        EnemyCrowd::Street().Clear();
    }
    void TearDown() override {
        EnemyCrowd::Street().Clear();
        GameDifficulty::SetOverride(std::nullopt);
        EnemyFixture::TearDown();
    }
    // The values are changed after MakeEnemy because it hands the enemy its own data, with a think
    // time of 1.
    ACTEnemy* Swinger(eng::Vector3 at) {
        ACTEnemy* e = MakeEnemy("1001", at, 100000);
        e->mEnemyData.atkRate = 1; // every decision a blow
        e->mEnemyData.skillRate = 0;
        e->mEnemyData.thinkTime = 0.3f;
        return e;
    }
    // Looks at the animation state and not at the crowd's own count, so the limit is checked
    // against what is really playing.
    static bool Swinging(const ACTEnemy* e) {
        return e->IsCurrentActorState(ActorAnimaState::Attack) ||
               e->IsCurrentActorState(ActorAnimaState::Skill);
    }
};

TEST_F(HardEnemyTest, AnEnemyInReachTurnsToTheHeroBeforeItSwings) {
    ACTEnemy* e = Swinger({0.5f, -1.25f, 0});
    // Its back to the hero.
    e->driction = ActorDriction::Right;
    e->transform().localScale = {1, 1, 1};
    ASSERT_EQ(e->driction, ActorDriction::Right);
    GameSetting::isGame = true;
    // The request may be seen before the attack state begins, so either one ends the wait and the
    // facing is checked as early as possible. The enemy stands at 0.5 and the hero at 0, which
    // makes left the side to face.
    ASSERT_TRUE(RunUntil([&] { return e->_animator->GetInteger("atk") > 0 || Swinging(e); }, 240));
    EXPECT_EQ(e->driction, ActorDriction::Left);
    ASSERT_TRUE(RunUntil([&] { return data->GetHP() < 500; }, 240)) << "the blow did not land";
}

TEST_F(HardEnemyTest, ACrowdOfFiveSwingsAtMostTwoAtOnceAndStandsOnBothSides) {
    std::array<ACTEnemy*, 5> crowd{};
    // All five start on the right, so one seen on the left has gone round.
    const float xs[] = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f};
    for (size_t i = 0; i < crowd.size(); ++i)
        crowd[i] = Swinger({xs[i], -1.25f + 0.2f * static_cast<float>(i % 2), 0});
    GameSetting::isGame = true;
    int most = 0;
    bool left = false, right = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Frames(1);
        data->SetStartInfo(record, true); // the hero never falls
        int swinging = 0;
        for (ACTEnemy* e : crowd) {
            swinging += Swinging(e) ? 1 : 0;
            const float dx = e->transform().position().x - X();
            left = left || dx < -0.5f;
            right = right || dx > 0.5f;
        }
        most = std::max(most, swinging);
        ASSERT_LE(swinging, EnemyCrowd::kMaxSwinging) << "frame " << frame;
    }
    // The check inside the loop would also pass if nobody attacked, so this one demands that two
    // did overlap.
    EXPECT_EQ(most, 2) << "two never swung together";
    EXPECT_TRUE(left && right) << "the crowd never went round the hero";
}

} // namespace
