/*
 * Calls the blow hook directly with both fighters placed by hand, so that each row tests reach and
 * facing alone, and checks which portrait the boss bar picks for a kind.
 */
#include "game/actors/mBossBar.h"
#include "tests/game/actors/EnemyFixture.h"

namespace {
class EnemyAttackTest : public EnemyFixture {};

struct BlowCase {
    const char* what;
    eng::Vector3 heroPos;
    ActorDriction facing;
    bool hits;
};

TEST_F(EnemyAttackTest, ABlowLandsOnlyWithinReachAndInFront) {
    ACTEnemy* e = MakeEnemy("1001", {0, -1.25f, 0});
    e->dis_atk = 1;
    e->dis_atk_y = 0.3f;
    auto* attack = e->GetComponent<ACTEnemyAttack>();
    const BlowCase cases[] = {
        {"within reach, in front", {0.5f, -1.25f, 0}, ActorDriction::Right, true},
        {"exactly dis_atk", {1.0f, -1.25f, 0}, ActorDriction::Right, false},
        {"exactly dis_atk_y", {0.1f, -0.95f, 0}, ActorDriction::Right, false},
        {"same x facing right", {0, -1.25f, 0}, ActorDriction::Right, false},
        {"same x facing left", {0, -1.25f, 0}, ActorDriction::Left, true},
        {"behind", {-0.5f, -1.25f, 0}, ActorDriction::Right, false},
    };
    for (const BlowCase& c : cases) {
        // A blow costs health and the 20 frames closing each round may move both fighters, so
        // everything is set again.
        data->SetStartInfo(record, true);
        hero->canDamage = true;
        heroObject->transform().SetPosition(c.heroPos);
        e->transform().SetPosition({0, -1.25f, 0});
        e->driction = c.facing;
        const int before = data->GetHP();
        attack->Event_NormalAttack();
        EXPECT_EQ(data->GetHP() < before, c.hits) << c.what;
        Frames(20);
    }
}

TEST_F(EnemyAttackTest, BossBarPortraitIndex) {
    // Boss kinds count up from 2001, so 2003 gives 2003 - 2001 = 2, while kinds outside the boss
    // range, 1001 and 3001 here, fall back to portrait 0.
    const std::pair<int, int> cases[] = {{2001, 0}, {2003, 2}, {2004, 3}, {3001, 0}, {1001, 0}};
    for (auto [kind, index] : cases)
        EXPECT_EQ(mBossBar::PortraitIndex(kind), index) << kind;
}
} // namespace
