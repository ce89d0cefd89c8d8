#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/World.h"

namespace eng {
class ObjectPool;
}

class Casks;

// Spawns the level's pickups (coins, potions, bombs) from the object pool on its own
// object and keeps every barrel that has started, for the hero's blows to search.
class ItemManager : public eng::Component {
public:
    static ItemManager* share() { return eng::World::Service<ItemManager>(); }

    std::vector<std::shared_ptr<eng::Prefab>> items;
    std::shared_ptr<eng::Prefab> bomb;
    std::shared_ptr<eng::Prefab> coin;
    // Never pruned: entries of broken barrels read as missing and readers skip them.
    std::vector<eng::Ref<Casks>> casksList;

    void Awake() override;
    void OnDestroy() override;

    // With spawnBomb a coin toss between the bomb and a potion, else a potion.
    eng::SceneObject* SpawnRandomItem(eng::Vector3 pos, bool spawnBomb);
    eng::SceneObject* SpwanItem(eng::Vector3 pos, int i);
    eng::SceneObject* SpawnCoin(eng::Vector3 pos, int addValue);
    // The by-name form of SpawnCoin: "x y z addValue".
    void SpawnCoinAt(const std::string& args);
    void AddCasksList(Casks* c) { casksList.emplace_back(c); }
    const std::vector<eng::Ref<Casks>>& GetCasksList() const { return casksList; }

private:
    void OnEnemyDropsCoin(eng::Vector3 pos, int addValue);
    // The first barrel in the list that the blow reaches breaks: one barrel per blow.
    void OnHeroBlow(eng::Vector2 at, bool right, float reach, float reachY);
    eng::SceneObject* SpawnOne(const std::shared_ptr<eng::Prefab>& prefab, eng::Vector3 pos);
};
