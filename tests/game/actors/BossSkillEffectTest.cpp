/*
 * Checks the skill effects of boss kinds 2001 to 2004, from the way the template wires and arms
 * them to the hit on the hero and the hiding afterwards. Event_SkillEffect shows the effect,
 * physics frames bring the contact, and the damage is read as the drop in data->GetHP(). The
 * effect is a child that is shown again and again, so the tests also look for state left over from
 * an earlier showing.
 */
#include <string>

#include "engine/physics/Physics2D.h"
#include "game/actors/ACTEnemy2001Attack.h"
#include "game/actors/ACTEnemy2002Attack.h"
#include "game/actors/ACTEnemy2003Attack.h"
#include "game/actors/ACTEnemy2004Attack.h"
#include "game/actors/SkillEffect.h"
#include "tests/game/actors/EnemyFixture.h"

namespace {

// The bosses from their templates, with physics so that their effects touch the hero.
class BossSkillEffectTest : public EnemyFixture {
protected:
    // ResetSettings comes before Install so that physics settings changed by an earlier test do
    // not carry over into this one.
    void SetUp() override {
        EnemyFixture::SetUp();
        eng::Physics2D::ResetSettings();
        eng::Physics2D::Install();
    }
    ACTEnemy* Boss(int kind, eng::Vector3 pos) { return MakeEnemy(std::to_string(kind), pos); }
    // Asking for the base type finds whichever variant the boss carries, such as
    // ACTEnemy2002Attack on kind 2002.
    ACTEnemyAttack* AttackOf(ACTEnemy* boss) { return boss->GetComponent<ACTEnemyAttack>(); }
};

// Each boss carries its own effect as a child, hidden, hitting only the hero, armed with
// twice the record's attack.
TEST_F(BossSkillEffectTest, EveryBossCarriesItsOwnHiddenEffectArmedWithTwiceItsAttack) {
    // Kind 2002 is the one whose effect travels, and kind 2004 the one whose effect deals an
    // ordinary hit instead of a heavy one.
    const struct {
        int kind;
        EffectType type;
        bool heavy;
    } cases[] = {{2001, EffectType::Static, true},
                 {2002, EffectType::Move, true},
                 {2003, EffectType::Static, true},
                 {2004, EffectType::Static, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto prefab = AssetManager::TryGetTemplate(std::to_string(c.kind));
        ASSERT_TRUE(prefab);
        // Built by hand and not through Boss(), so that SetData gives a known attack of 17 before
        // any frame has run. The value expected after one frame is 2 * 17 = 34.
        eng::SceneObject* o = world().Instantiate(*prefab, {5, -1.25f, 0});
        characters->AddCharacter(o);
        ACTEnemyData d;
        d.enemyId = c.kind;
        d.hp = 100;
        d.atk = 17;
        o->GetComponent<ACTEnemy>()->SetData(d);
        ACTEnemyAttack* attack = o->GetComponent<ACTEnemyAttack>();
        ASSERT_TRUE(attack);
        SkillEffect* effect = attack->CurrentSkillEffect();
        ASSERT_TRUE(effect) << "the variant's field names the template's child";
        // Stays null when no cast matches. The comparison below then fails, because effect is
        // already known not to be null.
        SkillEffect* field = nullptr;
        if (auto* a1 = dynamic_cast<ACTEnemy2001Attack*>(attack)) field = a1->skillEffect01.get();
        if (auto* a2 = dynamic_cast<ACTEnemy2002Attack*>(attack)) field = a2->skillEffect.get();
        if (auto* a3 = dynamic_cast<ACTEnemy2003Attack*>(attack)) field = a3->skillEffect.get();
        if (auto* a4 = dynamic_cast<ACTEnemy2004Attack*>(attack)) field = a4->skillEffect.get();
        EXPECT_EQ(field, effect) << "the variant of this kind";
        EXPECT_EQ(effect->gameObject().parent(), o);
        EXPECT_FALSE(effect->gameObject().activeSelf()) << "hidden until a skill shows it";
        EXPECT_EQ(effect->obseverObject, ObseverObject::Hero);
        EXPECT_EQ(effect->type, c.type);
        EXPECT_EQ(effect->isTakeBigDamage, c.heavy);
        EXPECT_FALSE(effect->useDestroy) << "it serves the whole fight";
        Frames(1);
        EXPECT_EQ(effect->atkPoint, 34) << "armed before the first frame";
        world().Destroy(o);
        Frames(1);
    }
}

// Shown by the clip hook, the effect hurts the hero through the trigger path, once per
// showing, as a hit from the effect; then it hides by itself.
TEST_F(BossSkillEffectTest, TheHookShowsTheEffectWhichHitsTheHeroOnceAndHides) {
    for (int kind : {2001, 2002, 2003, 2004}) {
        SCOPED_TRACE(kind);
        // Up from the previous knock-down first: a lying hero takes no ordinary hits.
        ASSERT_TRUE(RunUntil([&] { return hero->IsCurrentActorState(ActorAnimaState::Idle); }, 600));
        // All four rounds share one hero, so its data, damage flag and position are set anew
        // before the starting health is read.
        data->SetStartInfo(record, true);
        hero->canDamage = true;
        heroObject->transform().SetPosition({0, -1.25f, 0});
        // The boss stands one unit to the left of the hero and faces right, which puts the effect
        // between them or over the hero. Facing and the sign of localScale.x are set together,
        // because the scale is what mirrors the child's position.
        ACTEnemy* boss = Boss(kind, {-1.0f, -1.25f, 0});
        boss->driction = ActorDriction::Right;
        boss->transform().localScale = {1, 1, 1};
        ACTEnemyAttack* attack = AttackOf(boss);
        SkillEffect* effect = attack->CurrentSkillEffect();
        const int before = data->GetHP();
        attack->Event_SkillEffect(0.4f);
        EXPECT_TRUE(effect->gameObject().activeSelf());
        Frames(6);
        EXPECT_LT(data->GetHP(), before) << "the hero inside the effect is hit";
        // An exact amount and not just a loss: a second hit within these six frames would show as
        // four times the attack.
        EXPECT_EQ(before - data->GetHP(), 2 * boss->EnemyData().atk) << "twice the attack; no defence";
        const int afterOne = data->GetHP();
        Frames(6);
        EXPECT_EQ(data->GetHP(), afterOne) << "no second hit while the hero stays inside";
        // At 60 frames to the second, the 12 frames before this make 0.2 s, within the 0.4 given
        // to the hook, and the 32 in all make about 0.53 s, past it.
        Frames(20);
        EXPECT_FALSE(effect->gameObject().activeSelf()) << "hidden after its time";
        world().Destroy(&boss->gameObject());
        Frames(30);
    }
}

TEST_F(BossSkillEffectTest, TheEffectFacesAsTheBossAndTravelsFromItsHandEveryTime) {
    ACTEnemy* boss = Boss(2002, {0, -1.25f, 0});
    // Twenty units away, so the effect cannot reach the hero and burst during the 12 frames of
    // travel.
    heroObject->transform().SetPosition({-20, -1.25f, 0});
    ACTEnemyAttack* attack = AttackOf(boss);
    SkillEffect* effect = attack->CurrentSkillEffect();
    // Read before the first showing, while the child is still where the template put it. With the
    // boss at x 0 and scale -1, a local x of 0.5 would become -0.5 in the world, hence -home.x
    // below.
    const eng::Vector3 home = effect->transform().localPosition;
    boss->driction = ActorDriction::Left;
    boss->transform().localScale = {-1, 1, 1};
    attack->Event_SkillEffect(0.5f);
    EXPECT_EQ(effect->driction, ActorDriction::Left);
    EXPECT_NEAR(effect->transform().position().x, -home.x, 1e-4f) << "ahead of a boss facing left";
    Frames(12);
    EXPECT_LT(effect->transform().position().x, -home.x - 1.0f) << "travels to the left";
    // Shown again: back at the hand.
    attack->Event_SkillEffect(0.5f);
    // No frame runs after the hook, so the hook itself must move the effect back. Otherwise it
    // would still be more than one unit further left.
    EXPECT_NEAR(effect->transform().position().x, -home.x, 1e-4f);
}

TEST_F(BossSkillEffectTest, ATravellingEffectBurstsOnTheFirstHitItLands) {
    ACTEnemy* boss = Boss(2002, {-1.0f, -1.25f, 0});
    // The hero is 2.5 units from the boss, so the effect has to travel before it can hit.
    heroObject->transform().SetPosition({1.5f, -1.25f, 0});
    ACTEnemyAttack* attack = AttackOf(boss);
    SkillEffect* effect = attack->CurrentSkillEffect();
    const int before = data->GetHP();
    attack->Event_SkillEffect(0.5f);
    // Stops at the first frame that shows the loss, so the next check sees whether the effect
    // vanished with the hit itself and not later by its timer. The 30 frames after that leave room
    // for a second hit to show up.
    ASSERT_TRUE(RunUntil([&] { return data->GetHP() < before; }, 30)) << "reaches the hero";
    EXPECT_FALSE(effect->gameObject().activeSelf()) << "gone at once, so a shoved hero is not struck again";
    Frames(30);
    EXPECT_EQ(before - data->GetHP(), 2 * boss->EnemyData().atk) << "one hit";
}

TEST_F(BossSkillEffectTest, AnOrdinaryEnemyHasNoEffectToShow) {
    ACTEnemy* e = MakeEnemy("1001", {0, -1.25f, 0});
    ACTEnemyAttack* attack = AttackOf(e);
    EXPECT_EQ(attack->CurrentSkillEffect(), nullptr);
    // Comparing counts also catches a hook that creates a loose effect object, which a null
    // CurrentSkillEffect would not reveal.
    const size_t objects = world().FindObjectsOfType<SkillEffect>(true).size();
    attack->Event_SkillEffect(0.3f);
    Frames(2);
    EXPECT_EQ(world().FindObjectsOfType<SkillEffect>(true).size(), objects);
}

} // namespace
