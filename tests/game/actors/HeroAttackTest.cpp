/*
 * Tests the hero's attack side: which blow a button press asks for, whom each blow reaches and how
 * hard, and what the third skill and the forward push do. Presses write animator parameters, while
 * damage comes from the event methods, which the tests call directly without playing the
 * animation. Counting enemies record normal and heavy hits separately. Since one world serves all
 * rows of a table, each row must undo what the last one left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/Casks.h"
#include "game/level/ItemManager.h"
#include "tests/game/actors/CombatFixture.h"

namespace {

// A barrel that answers the break operation the hero sends by name.
class BreakCounter : public eng::Component {
public:
    int breaks = 0;
    void Breake() { ++breaks; }
};
// The variable exists for its initializer, which registers the class before the tests run and ties
// the name "Breake" to the method, so a call by name would reach the counter.
const auto breakCounter =
    eng::Register<BreakCounter>("TestCaskBreakCounter").Op("Breake", &BreakCounter::Breake);

class HeroAttackTest : public CombatFixture {};

TEST_F(HeroAttackTest, AttackPressAsksForTheNextBlowByState) {
    // Idle and run start the chain, and each of the first two blows asks for the next. The third
    // has no follow-up, and skills, dodges and hits taken ask for nothing.
    struct Case {
        const char* state;
        int atk;
    } cases[] = {
        {"idle", 1},   {"run", 1},    {"atk1", 2},  {"atk2", 3},   {"atk3", 0},
        {"skill1", 0}, {"skill3", 0}, {"dodge", 0}, {"damage", 0}, {"bigDamage", 0},
    };
    for (const auto& c : cases) {
        anim().Play(c.state);
        // Cleared for each row, so a 0 afterwards means this press asked for nothing and a number
        // cannot be left over from the previous row.
        anim().SetInteger("atk", 0);
        attack->BtnPressAttack();
        EXPECT_EQ(anim().GetInteger("atk"), c.atk) << c.state;
    }
}

TEST_F(HeroAttackTest, RepeatedPressesBeforeLeavingIdleKeepAskingForBlowOne) {
    anim().Play("idle");
    // No frame runs between the presses, so the state is still idle and the request does not climb
    // to 2 or 3.
    for (int i = 0; i < 3; ++i)
        attack->BtnPressAttack();
    EXPECT_EQ(anim().GetInteger("atk"), 1);
}

TEST_F(HeroAttackTest, ButtonsDoNothingWithoutAFight) {
    GameSetting::isGame = false;
    anim().Play("idle");
    attack->BtnPressAttack();
    attack->BtnPressDodge();
    data->_mp = 200;
    // The points are still 200 afterwards, so a refused skill costs nothing.
    attack->BtnPressSkill1();
    EXPECT_EQ(anim().GetInteger("atk"), 0);
    EXPECT_FALSE(anim().IsTriggerSet("dodge"));
    EXPECT_EQ(anim().GetInteger("skill"), 0);
    EXPECT_FLOAT_EQ(data->_mp, 200);
}

TEST_F(HeroAttackTest, ReachOfTheThreeBlows) {
    enum Blow { One, Two, Three };
    // Offsets are measured from the hero facing right. Blows one and two count as normal hits and
    // the third as a heavy one, with a longer reach both ways. At 0.2 across and 1.4 up even the
    // third misses, as 1.4 is past 1.3.
    struct Case {
        float dx, dy;
        Blow blow;
        int normal, heavy;
    } cases[] = {
        {-0.3f, 0, One, 1, 0},                                 // behind but within 0.5 in x
        {-0.6f, 0, One, 0, 0},                                 // behind
        {2.4f, 0, One, 1, 0},                                  // in reach
        {2.6f, 0, One, 0, 0},                                  // past 2.5
        {2.6f, 0, Two, 0, 0},                                  //
        {2.6f, 0, Three, 0, 1},                                // the third blow reaches 3.5, heavily
        {3.6f, 0, Three, 0, 0},                                //
        {1.0f, 1.0f, One, 0, 0},                               // 1.0 off in y: past 0.8
        {1.0f, -1.0f, Two, 0, 0},   {1.0f, 1.0f, Three, 0, 1}, // the third blow reaches 1.3 in y
        {1.0f, -1.0f, Three, 0, 1}, {0.2f, 1.4f, Three, 0, 0},
    };
    for (const auto& c : cases) {
        CountingEnemy* e = Enemy(c.dx, c.dy);
        switch (c.blow) {
        case One:
            attack->Event_MakeNormalAtk_1();
            break;
        case Two:
            attack->Event_MakeNormalAtk_2();
            break;
        case Three:
            attack->Event_MakeNormalAtk_3_01();
            break;
        }
        const std::string where = std::to_string(c.dx) + ", " + std::to_string(c.dy) + " blow " +
                                  std::to_string(static_cast<int>(c.blow) + 1);
        EXPECT_EQ(e->normalHits, c.normal) << where;
        EXPECT_EQ(e->heavyHits, c.heavy) << where;
        // The last value is compared just after a hit, since a missed enemy has received none.
        if (e->Hits() > 0) {
            EXPECT_EQ(e->lastValue, record.atk) << where;
        }
        // The third blow reaches further than these fields say, so they must hold their usual
        // values once it is over. Otherwise the next row's blow would inherit the longer reach.
        EXPECT_FLOAT_EQ(data->dis_atk_min, 2.5f) << "reach back after " << where;
        EXPECT_FLOAT_EQ(data->dis_atk_min_y, 0.8f) << "reach back after " << where;
        // Takes this row's enemy out of play so that the next blow meets one target.
        e->gameObject().SetActive(false);
        characters->enemyList.clear();
    }
}

TEST_F(HeroAttackTest, FacingLeftTurnsWhatIsInFront) {
    hero->driction = ActorDriction::Left;
    // Both stand 2.0 away, inside the reach of 2.5, so facing alone separates them.
    CountingEnemy* ahead = Enemy(-2.0f, 0);
    CountingEnemy* behind = Enemy(2.0f, 0);
    attack->Event_MakeNormalAtk_1();
    EXPECT_EQ(ahead->Hits(), 1);
    EXPECT_EQ(behind->Hits(), 0);
}

TEST_F(HeroAttackTest, OneBlowHitsEveryEnemyInReachButDeadOnesNot) {
    CountingEnemy* a = Enemy(1.0f, 0);
    CountingEnemy* b = Enemy(1.5f, 0.2f);
    // The closest of the three, so it is the dead flag that spares it and not the distance.
    CountingEnemy* dead = Enemy(0.5f, 0);
    dead->isDead = true;
    attack->Event_MakeNormalAtk_1();
    EXPECT_EQ(a->Hits(), 1);
    EXPECT_EQ(b->Hits(), 1);
    EXPECT_EQ(dead->Hits(), 0);
}

// The barrels are the item manager's list, searched in its order; a barrel-tagged object
// that never joined the list is not one of them.
TEST_F(HeroAttackTest, ABlowBreaksOnlyTheFirstBarrelInReach) {
    world().Instantiate(*eng::Resources::Load<eng::Prefab>("Prefabs/Items/ItemManager"), {});
    // Made first, so that a search by tag would find it first.
    eng::SceneObject* stray = world().CreateObject("cask");
    stray->tag = "Casks";
    // Half a unit ahead is nearer than any listed barrel in front, so a search by distance would
    // pick this one too.
    stray->transform().SetPosition({X() + 0.5f, Y(), 0});
    auto* strayCounter = stray->AddComponent<BreakCounter>();
    auto barrel = eng::Resources::Load<eng::Prefab>("Prefabs/Items/Casks");
    ASSERT_TRUE(barrel);
    std::vector<Casks*> casks;
    // The first is behind by more than the 0.5 allowed. The 1.5 comes before the 1.0 so that list
    // order and distance give different answers.
    for (float dx : {-1.0f, 1.5f, 1.0f})
        casks.push_back(world().Instantiate(*barrel, {X() + dx, Y(), 0})->GetComponent<Casks>());
    Frames(1);
    ASSERT_EQ(ItemManager::share()->GetCasksList().size(), 3u);
    attack->Event_MakeNormalAtk_1();
    EXPECT_FALSE(casks[0]->isBreake) << "behind";
    EXPECT_TRUE(casks[1]->isBreake) << "first in the list within reach, though farther";
    EXPECT_FALSE(casks[2]->isBreake) << "one barrel per blow";
    EXPECT_EQ(strayCounter->breaks, 0) << "not in the list";
}

TEST_F(HeroAttackTest, SkillThreeStrikesActiveEnemiesAnywhereAndSparesSleepingOnes) {
    // A placed enemy is held inactive until the camera releases it; that is what spares it.
    data->skill3Atk = 125;
    CountingEnemy* far = Enemy(40.0f, 0.3f);
    CountingEnemy* asleep = Enemy(1.0f, 0, false);
    // The argument 1 asks for heavy hits. Forty units is far beyond any blow's reach, and the
    // damage is the skill's own 125, not the 25 of a normal blow.
    attack->Event_Skill3_03(1);
    EXPECT_EQ(far->heavyHits, 1);
    EXPECT_EQ(far->lastValue, 125);
    EXPECT_EQ(asleep->Hits(), 0);

    CountingEnemy* near = Enemy(-3.0f, 0);
    attack->Event_Skill3_03(0);
    EXPECT_EQ(near->normalHits, 1) << "0 asks for normal hits";
}

TEST_F(HeroAttackTest, SetMoveForwardPushesAlongTheFacing) {
    struct Case {
        ActorDriction facing;
        float dis, vx;
    } cases[] = {{ActorDriction::Right, 2, 2}, {ActorDriction::Left, 2, -2}, {ActorDriction::Right, 0, 0}};
    // The rows run without a reset between them. Adding -2 to the earlier 2 would give 0, so the
    // expected -2 shows that the speed is replaced, and a push of 0 stops the hero.
    for (const auto& c : cases) {
        hero->driction = c.facing;
        attack->SetMoveForward(c.dis);
        EXPECT_FLOAT_EQ(hero->body2D()->velocity().x, c.vx);
        EXPECT_FLOAT_EQ(hero->body2D()->velocity().y, 0);
    }
}

TEST_F(HeroAttackTest, ResetHooksClearTheRequests) {
    anim().SetInteger("atk", 2);
    anim().SetInteger("skill", 3);
    // Each hook clears its own request, so the skill number has to survive this call.
    attack->ResetAttack();
    EXPECT_EQ(anim().GetInteger("atk"), 0);
    EXPECT_EQ(anim().GetInteger("skill"), 3);
    attack->ResetSkill();
    EXPECT_EQ(anim().GetInteger("skill"), 0);
}

} // namespace
