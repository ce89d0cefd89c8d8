#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/World.h"

class Actor;
class ACTHero;
class ACTHeroData;

// Creates the hero and keeps the play scene's characters: every character, the enemies
// (every character not tagged "Hero") and their actor components.
class CharacterManager : public eng::Component {
public:
    static CharacterManager* share() { return eng::World::Service<CharacterManager>(); }

    std::shared_ptr<eng::Prefab> heroTemplate;
    eng::Vector2 heroSpawnPos{-3.28f, -1.25f};
    eng::Ref<eng::SceneObject> currentHero;
    eng::Ref<ACTHeroData> currentHeroData;
    eng::Ref<ACTHero> currentACTHero;
    std::vector<eng::Ref<eng::SceneObject>> characterList;
    std::vector<eng::Ref<eng::SceneObject>> enemyList;
    // Not pruned on removal: entries of destroyed actors read as missing and readers skip them.
    std::vector<eng::Ref<Actor>> actorList;
    // Where the level's placed enemies stand: the level is won once it is empty.
    eng::Ref<eng::Transform> placedEnemies;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitShare();
    void AddCharacter(eng::SceneObject* o);
    void RemoveCharacter(eng::SceneObject* o);
    const std::vector<eng::Ref<eng::SceneObject>>& GetCharacterList() const { return characterList; }
    const std::vector<eng::Ref<eng::SceneObject>>& GetEnemyList() const { return enemyList; }
    const std::vector<eng::Ref<Actor>>& GetActorLsit() const { return actorList; }
    eng::SceneObject* SpawnHero();
};
