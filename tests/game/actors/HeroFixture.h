/*
 * Builds the scene that the hero tests share and offers helpers to step it. Settings, layers and
 * the animator system are prepared before the hero is made, and the hero is then registered with
 * the camera and the character manager. Tests start with known figures: 500 health, 200 skill
 * points, attack 25 and no defence. Game settings are static, so they are reset both before and
 * after each test.
 */
#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "game/actors/ACTHero.h"
#include "game/actors/ACTHeroData.h"
#include "game/actors/CharacterManager.h"
#include "game/common/GameSetting.h"
#include "support/HudFixture.h"

// The real hero template with its HUD, a camera and a registry, fighting off.
class HeroFixture : public HudFixture {
protected:
    void SetUp() override {
        GameSetting::ResetToDefaults();
        HudFixture::SetUp();
        eng::Layers::LoadSettings();
        eng::AnimatorSystem::Install();
        characters = world().CreateObject("CharacterManager")->AddComponent<CharacterManager>();
        heroObject =
            world().Instantiate(*eng::Resources::Load<eng::Prefab>("Prefabs/Actors/Hero"), {0, -1.25f, 0});
        characters->currentHero = heroObject;
        camera->hero = heroObject;
        characters->AddCharacter(heroObject);
        hero = heroObject->GetComponent<ACTHero>();
        data = heroObject->GetComponent<ACTHeroData>();
        record.hp = 500;
        record.mp = 200;
        record.atk = 25;
        record.defend = 0;
        Frames(1);
        // This is a pointer to the fixture's own record, so the record must outlive the hero.
        // Setting the values after the first frame keeps start-up work from replacing them.
        data->heroInfo = &record;
        data->SetStartInfo(record, true);
        attacker = world().CreateObject("Enemy");
        attacker->transform().SetPosition({2, -1.25f, 0});
    }
    void TearDown() override {
        HudFixture::TearDown();
        GameSetting::ResetToDefaults();
    }
    eng::Animator& anim() { return *hero->animator(); }
    float X() const { return heroObject->transform().position().x; }
    float Y() const { return heroObject->transform().position().y; }
    // Steps until the predicate holds; false when it never did within the frames.
    template <class P> bool RunUntil(P done, int maxFrames = 600) {
        // The condition is tested before each step, so one that already holds costs no frames, and
        // the check after the loop covers the last step.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    HeroInfo record;
    CharacterManager* characters = nullptr;
    eng::SceneObject* heroObject = nullptr;
    eng::SceneObject* attacker = nullptr;
    ACTHero* hero = nullptr;
    ACTHeroData* data = nullptr;
};
