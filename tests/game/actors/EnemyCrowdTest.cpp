/*
 * Checks the turn-taking of a group of enemies with plain ints in place of actors, since a member
 * is known here by nothing but its address. The members join in array order, and that order
 * decides who gets the first two places beside the hero. Asking for a post tells where to stand
 * and whether to engage, while a swing is a separate permit that is taken and then given back.
 * Giving one back also changes the order, so the sequence of calls inside each test matters.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/actors/EnemyCrowd.h"

namespace {

// Six members known by address; the hero stands at the origin.
class EnemyCrowdTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const int& m : members)
            crowd.Join(&m);
    }
    // The default place is three units to the right of the hero, so a post with a negative x sends
    // the member round to the other side.
    EnemyCrowd::Post PostOf(int i, eng::Vector2 at = {3, 0}) {
        return crowd.PostFor(&members[i], at, hero, 1.0f);
    }

    EnemyCrowd crowd;
    std::array<int, 6> members{};
    eng::Vector2 hero{0, 0};
};

TEST_F(EnemyCrowdTest, AtMostTwoSwingAtOnceAndAnEndedSwingFreesATurn) {
    EXPECT_TRUE(crowd.TrySwing(&members[0]));
    EXPECT_TRUE(crowd.TrySwing(&members[1]));
    EXPECT_FALSE(crowd.TrySwing(&members[2]));
    EXPECT_EQ(crowd.Swinging(), 2);
    crowd.EndSwing(&members[0]);
    EXPECT_TRUE(crowd.TrySwing(&members[2]));
    EXPECT_FALSE(crowd.TrySwing(&members[3]));
    // A member that leaves mid-swing (knocked out, destroyed) frees its turn as well.
    crowd.Leave(&members[1]);
    EXPECT_TRUE(crowd.TrySwing(&members[3]));
    EXPECT_EQ(crowd.Swinging(), 2);
}

TEST_F(EnemyCrowdTest, TwoEngageFromOppositeSidesAndTheRestFlankBothSides) {
    // Both ask from the right of the hero, so the second one's side of -1 comes from the first
    // already holding the right, not from where it stands.
    const EnemyCrowd::Post first = PostOf(0, {2, 0});
    const EnemyCrowd::Post second = PostOf(1, {3, 0.2f});
    EXPECT_TRUE(first.engage);
    EXPECT_TRUE(second.engage);
    EXPECT_EQ(first.side, 1.0f);
    EXPECT_EQ(second.side, -1.0f) << "the second goes round to the hero's other side";
    EXPECT_LT(second.spot.x, hero.x);
    int left = 0, right = 0;
    // All four ask from the same point, so the even split has to come from the crowd.
    for (int i = 2; i < 6; ++i) {
        const EnemyCrowd::Post p = PostOf(i);
        EXPECT_FALSE(p.engage) << i;
        // Out of reach, waiting their turn.
        EXPECT_GT(std::abs(p.spot.x - hero.x), 1.0f) << i;
        (p.spot.x < hero.x ? left : right) += 1;
    }
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 2);
}

TEST_F(EnemyCrowdTest, WhoeverSwungGoesToTheBackAndTheNextTakesItsTurn) {
    ASSERT_FALSE(PostOf(2).engage);
    ASSERT_TRUE(crowd.TrySwing(&members[0]));
    crowd.EndSwing(&members[0]);
    // The front pair was 0 and 1. Once 0 has swung, 1 and 2 are the pair and 0 waits.
    EXPECT_FALSE(PostOf(0).engage);
    EXPECT_TRUE(PostOf(1).engage);
    EXPECT_TRUE(PostOf(2).engage);
    // An end with no swing moves nobody.
    crowd.EndSwing(&members[3]);
    EXPECT_FALSE(PostOf(3).engage);
    EXPECT_TRUE(PostOf(2).engage);
}

TEST_F(EnemyCrowdTest, AStillHeroHasTheFlanksCloseIn) {
    crowd.Watch(hero, 10.0f);
    const float wide = std::abs(PostOf(2).spot.x);
    crowd.Watch({0.02f, 0}, 10.5f); // a shuffle is standing still
    EXPECT_FALSE(crowd.HeroStill(10.5f));
    // Stillness counts from the first Watch at 10, and the limit itself is enough. Shifts of 0.02
    // and 0.03 do not restart the count.
    crowd.Watch({0.03f, 0}, 10.0f + EnemyCrowd::kStillAfter);
    EXPECT_TRUE(crowd.HeroStill(10.0f + EnemyCrowd::kStillAfter));
    const float close = std::abs(PostOf(2).spot.x);
    EXPECT_LT(close, wide);
    EXPECT_FLOAT_EQ(close, EnemyCrowd::kFlankClose);
    // Walking away opens them again.
    crowd.Watch({1.0f, 0}, 12.0f);
    EXPECT_FALSE(crowd.HeroStill(12.0f));
    EXPECT_FLOAT_EQ(std::abs(PostOf(2).spot.x), EnemyCrowd::kFlankNear);
}

TEST_F(EnemyCrowdTest, ABossSwingsWithoutAPlaceInTheQueueButCountsTowardTheTwo) {
    // This address never joins, so the crowd still has six members at the end.
    const int boss = 0;
    EXPECT_TRUE(crowd.TrySwing(&boss));
    EXPECT_FALSE(crowd.Has(&boss));
    EXPECT_TRUE(crowd.TrySwing(&members[0]));
    EXPECT_FALSE(crowd.TrySwing(&members[1]));
    crowd.EndSwing(&boss);
    EXPECT_TRUE(crowd.TrySwing(&members[1]));
    EXPECT_EQ(crowd.Size(), 6);
}

} // namespace
