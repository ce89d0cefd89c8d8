/*
 * Lets skill effects overlap actors and barrels in the real physics step and checks what they hit,
 * how they move and when they vanish. The effect's trigger box meets a tagged child collider, and
 * the hit is passed up to the actor or barrel on the root. CountingEnemy and EffectCaskCounter
 * record what arrives. Each case clears the world, as a leftover effect could hit the next target.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actors/SkillEffect.h"
#include "tests/game/actors/CombatFixture.h"

namespace {

// A barrel that counts the breaks it is sent.
class EffectCaskCounter : public eng::Component {
public:
    int breaks = 0;
    void Breake() { ++breaks; }
};
// Registering under a name makes "Breake" callable by that name. It happens during static
// initialisation, before any test runs.
const auto caskCounter =
    eng::Register<EffectCaskCounter>("TestEffectCaskCounter").Op("Breake", &EffectCaskCounter::Breake);

// Effects and their targets as the templates build them: a body on the root, trigger
// colliders on children whose tags the effect filters by.
class SkillEffectTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Layer and physics settings are put in place before the systems are installed, so
        // collisions do not depend on what an earlier test left behind.
        eng::Layers::LoadSettings();
        eng::Physics2D::ResetSettings();
        eng::Physics2D::Install();
        eng::AnimatorSystem::Install();
    }
    static void Body(eng::SceneObject* o) {
        auto* rb = o->AddComponent<eng::Rigidbody2D>();
        // Without gravity the bodies stay where they are placed, and any movement comes from the
        // effect itself.
        rb->gravityScale = 0;
    }
    static void Box(eng::SceneObject* o, eng::Vector2 size) {
        auto* box = o->AddComponent<eng::BoxCollider2D>();
        box->size = size;
        box->isTrigger = true;
    }
    SkillEffect* Effect(eng::Vector3 at, ObseverObject hits) {
        eng::SceneObject* o = world().CreateObject("effect");
        o->transform().SetPosition(at);
        Body(o);
        Box(o, {1, 1});
        auto* e = o->AddComponent<SkillEffect>();
        e->obseverObject = hits;
        e->atkPoint = 40;
        return e;
    }
    // An actor whose child collider carries the tag.
    CountingEnemy* Target(eng::Vector3 at, const std::string& tag) {
        eng::SceneObject* root = world().CreateObject("target");
        root->transform().SetPosition(at);
        Body(root);
        root->AddComponent<eng::Animator>();
        auto* actor = root->AddComponent<CountingEnemy>();
        eng::SceneObject* child = world().CreateObject("bodyCollider");
        child->tag = tag;
        // Keeping the local pose puts the child right at the root's position, so the box surrounds
        // the actor.
        child->transform().SetParent(&root->transform(), false);
        Box(child, {0.6f, 1.2f});
        return actor;
    }
};

TEST_F(SkillEffectTest, HitsOnlyTheTagItWatchesOncePerEntry) {
    const struct {
        ObseverObject watches;
        const char* tag;
        int hits;
    } cases[] = {{ObseverObject::Hero, "Hero", 1},       {ObseverObject::Hero, "Enemy", 0},
                 {ObseverObject::Enemy, "Enemy", 1},     {ObseverObject::Enemy, "Hero", 0},
                 {ObseverObject::HeroLeg, "HeroLeg", 1}, {ObseverObject::EnemyLeg, "HeroLeg", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        world().Clear();
        // The effect's box reaches from -0.5 to 0.5 in x and the target's from 0 to 0.6, so they
        // overlap from the start. They stay so for ten frames, yet one hit is expected: entering
        // counts, staying does not.
        SkillEffect* effect = Effect({0, -1.25f, 0}, c.watches);
        int raised = 0;
        effect->OnTriggerEventHandle.Add(this, [&](eng::SceneObject* go) {
            ++raised;
            EXPECT_EQ(go, &effect->gameObject()) << "the effect passes itself";
        });
        CountingEnemy* target = Target({0.3f, -1.25f, 0}, c.tag);
        Frames(10);
        EXPECT_EQ(target->Hits(), c.hits);
        EXPECT_EQ(raised, c.hits);
        if (c.hits) {
            EXPECT_EQ(target->lastValue, 40);
        }
    }
}

TEST_F(SkillEffectTest, HeavyEffectsKnockDownAndMayBreakInvincibility) {
    const struct {
        bool big, breakInvincible;
        int normal, heavy;
        bool invincibleAfter;
    } cases[] = {{false, false, 1, 0, true}, {true, false, 0, 1, true}, {true, true, 0, 1, false}};
    for (const auto& c : cases) {
        world().Clear();
        SkillEffect* effect = Effect({0, -1.25f, 0}, ObseverObject::Enemy);
        effect->isTakeBigDamage = c.big;
        effect->isBreakInvicible = c.breakInvincible;
        CountingEnemy* target = Target({0.2f, -1.25f, 0}, "Enemy");
        // Every target starts invincible and still records the call, so the counters tell which
        // kind of hit was sent. Only the heavy case with isBreakInvicible set clears the flag.
        target->isInvicible = true;
        Frames(5);
        EXPECT_EQ(target->normalHits, c.normal) << c.big << c.breakInvincible;
        EXPECT_EQ(target->heavyHits, c.heavy) << c.big << c.breakInvincible;
        EXPECT_EQ(target->isInvicible, c.invincibleAfter) << c.big << c.breakInvincible;
    }
}

TEST_F(SkillEffectTest, ABarrelInsideIsBrokenWhateverTheEffectWatches) {
    // The effect watches for heroes and none is present, so the barrel's "Casks" tag alone must
    // bring about the break.
    Effect({0, -1.25f, 0}, ObseverObject::Hero);
    eng::SceneObject* cask = world().CreateObject("cask");
    cask->transform().SetPosition({0.2f, -1.25f, 0});
    Body(cask);
    auto* counter = cask->AddComponent<EffectCaskCounter>();
    eng::SceneObject* piece = world().CreateObject("piece");
    piece->tag = "Casks";
    piece->transform().SetParent(&cask->transform(), false);
    Box(piece, {0.5f, 0.5f});
    Frames(5);
    EXPECT_EQ(counter->breaks, 1) << "the break reaches the barrel through its child collider";
}

TEST_F(SkillEffectTest, AMovingEffectTravelsAlongItsDirectionAndAStandingOneStays) {
    const struct {
        EffectType type;
        ActorDriction d;
        float dx;
    } cases[] = {{EffectType::Move, ActorDriction::Right, 3},
                 {EffectType::Move, ActorDriction::Left, -3},
                 {EffectType::Static, ActorDriction::Right, 0},
                 {EffectType::Rotate, ActorDriction::Left, 0}};
    for (const auto& c : cases) {
        world().Clear();
        SkillEffect* e = Effect({1, -1.25f, 0}, ObseverObject::Enemy);
        e->type = c.type;
        e->driction = c.d;
        // The speed is set for all types, so the standing ones must ignore it. A moving effect
        // covers 6 * 0.5 = 3 units, from x = 1 to 4 or -2.
        e->speed = 6;
        Frames(30); // half a second
        EXPECT_NEAR(e->transform().position().x, 1 + c.dx, 0.05f) << static_cast<int>(c.type);
    }
}

TEST_F(SkillEffectTest, SetDrictionMirrorsTheScaleAndSetsTheTravel) {
    SkillEffect* e = Effect({0, -1.25f, 0}, ObseverObject::Enemy);
    e->transform().localScale = {0.5f, 2, 1};
    e->SetDriction(ActorDriction::Left);
    EXPECT_EQ(e->driction, ActorDriction::Left);
    // Facing left flips only the sign of x: the size of 0.5 is kept and y stays 2.
    EXPECT_FLOAT_EQ(e->transform().localScale.x, -0.5f);
    EXPECT_FLOAT_EQ(e->transform().localScale.y, 2);
    e->SetAtkPoint(77);
    EXPECT_EQ(e->atkPoint, 77);
}

TEST_F(SkillEffectTest, AThrowawayEffectIsGoneFiveSecondsAfterItsFirstFrame) {
    for (bool useDestroy : {true, false}) {
        world().Clear();
        SkillEffect* e = Effect({0, -1.25f, 0}, ObseverObject::Enemy);
        e->useDestroy = useDestroy;
        // The reference turns false once the object is destroyed, so it can be tested after the
        // raw pointer has gone stale.
        eng::Ref<eng::SceneObject> o(&e->gameObject());
        // At 60 frames a second the two checks fall at about 4.83 s and 5.17 s, on either side of
        // the five-second limit.
        Frames(290);
        EXPECT_TRUE(o) << "still there before 5 s";
        Frames(20);
        EXPECT_EQ(static_cast<bool>(o), !useDestroy);
    }
}

} // namespace
