#pragma once

#include "engine/anim/Animator.h"
#include "game/actors/ACTHeroAttack.h"
#include "game/actors/Actor.h"
#include "tests/game/actors/HeroFixture.h"

// An enemy as the hero's attacks see it: an actor on a body object tagged "Enemy" that
// counts the hits it takes. Only the Actor interface is used, as the attack code does.
class CountingEnemy : public Actor {
public:
    int normalHits = 0;
    int heavyHits = 0;
    int lastValue = 0;
    void OnTakeDamage(eng::SceneObject*, int val) override {
        ++normalHits;
        lastValue = val;
    }
    void OnTakeBigDamage(eng::SceneObject*, int val) override {
        ++heavyHits;
        lastValue = val;
    }
    int Hits() const { return normalHits + heavyHits; }
};

// The real hero, facing right at (0, -1.25), with its attack component and a fight on.
class CombatFixture : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        attack = heroObject->GetComponent<ACTHeroAttack>();
        ASSERT_NE(attack, nullptr) << "the hero template carries the attack component";
        GameSetting::isGame = true;
    }
    // Placed relative to the hero and listed as an enemy; hooks are called before any
    // frame runs, so the band limit does not move it.
    CountingEnemy* Enemy(float dx, float dy, bool active = true) {
        eng::SceneObject* o = world().CreateObject("Enemy");
        o->tag = "Enemy";
        o->transform().SetPosition({X() + dx, Y() + dy, 0});
        o->AddComponent<eng::Animator>(); // heavy hits need an animation controller slot
        auto* e = o->AddComponent<CountingEnemy>();
        characters->AddCharacter(o);
        if (!active) o->SetActive(false);
        return e;
    }

    ACTHeroAttack* attack = nullptr;
};
