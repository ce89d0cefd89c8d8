/*
 * Publishes itself as the shared manager, then tracks characters as they are added and removed.
 * SpawnHero passes the new hero through AddCharacter like any other character and caches its
 * components for other code to read.
 */
#include "game/actors/CharacterManager.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/actors/ACTHero.h"
#include "game/actors/ACTHeroData.h"
#include "game/actors/Actor.h"
#include "game/assets/AssetManager.h"
#include "game/common/Tags.h"
#include "game/data/HeroInfoManager2D.h"
#include "game/presentation/MainCamera.h"

namespace {
const auto registration = eng::Register<CharacterManager>("CharacterManager")
                              .Field("heroSpawnPos", &CharacterManager::heroSpawnPos)
                              .Op("InitShare", &CharacterManager::InitShare)
                              .Op("SpawnHero", &CharacterManager::SpawnHero);
}

void CharacterManager::Awake() {
    InitShare();
}

void CharacterManager::Start() {
    // Passes on what currentHeroData holds at this moment, so the hero has to be spawned before
    // Start for the records to receive its data.
    if (HeroInfoManager2D* records = HeroInfoManager2D::share()) records->_heroDate = currentHeroData;
}

void CharacterManager::InitShare() {
    // Published before its own Awake when the play manager wakes first. A second manager
    // does not take over from a live first (the service is the first to wake).
    eng::World::Get().PublishService(*this);
}

void CharacterManager::OnDestroy() {
    characterList.clear();
}

void CharacterManager::AddCharacter(eng::SceneObject* o) {
    if (!o) return;
    characterList.emplace_back(o);
    // Added even when the object has no Actor, so readers must check each entry. Positions stop
    // matching characterList after a removal there.
    actorList.emplace_back(o->GetComponent<Actor>());
    if (!o->CompareTag(Tags::Hero)) enemyList.emplace_back(o);
}

void CharacterManager::RemoveCharacter(eng::SceneObject* o) {
    if (!o) return;
    auto same = [o](const eng::Ref<eng::SceneObject>& r) { return r.get() == o; };
    // Erases the first match only. AddCharacter does not look for duplicates, so an object added
    // twice needs two removals.
    if (auto it = std::find_if(characterList.begin(), characterList.end(), same); it != characterList.end())
        characterList.erase(it);
    if (o->CompareTag(Tags::Enemy))
        if (auto it = std::find_if(enemyList.begin(), enemyList.end(), same); it != enemyList.end())
            enemyList.erase(it);
}

eng::SceneObject* CharacterManager::SpawnHero() {
    heroTemplate = AssetManager::TryGetTemplate("Hero");
    // Without a template the previous hero references stay as they were.
    if (!heroTemplate) return nullptr;
    eng::SceneObject* hero =
        eng::World::Get().Instantiate(*heroTemplate, eng::Vector3(heroSpawnPos.x, heroSpawnPos.y, 0));
    hero->name = "Hero"; // enemies find the hero by this name
    hero->SetActive(true);
    currentHero = hero;
    if (MainCamera* camera = MainCamera::share()) camera->hero = hero;
    AddCharacter(hero);
    currentHeroData = hero->GetComponent<ACTHeroData>();
    currentACTHero = hero->GetComponent<ACTHero>();
    return hero;
}
