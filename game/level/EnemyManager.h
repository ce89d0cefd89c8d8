#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/actors/ACTEnemyData.h"

// Places the level's enemies from the "EnemyList" document at its start, asleep, wakes
// each once the camera shows it, and summons reinforcements for an anxious boss. Each
// placed enemy is handed its record, and onSpawned tells the listeners.
class EnemyManager : public eng::Component {
public:
    static constexpr const char* kDocument = "EnemyList";

    static EnemyManager* share() { return eng::World::Service<EnemyManager>(); }

    std::vector<std::shared_ptr<eng::Prefab>> enemyTemplates;
    std::vector<std::string> enemyNames;
    std::map<std::string, std::shared_ptr<eng::Prefab>, std::less<>> enemyTemplateList;
    std::vector<ACTEnemyData> mSpawnDataList;
    std::vector<ACTEnemyData> curSpawnDataList;
    eng::Ref<eng::Transform> mEnemyParent;
    std::vector<eng::Ref<eng::SceneObject>> enemysList;
    eng::Ref<eng::Transform> target;
    int count = 0;
    bool canShowEnemy = false;
    eng::Ref<eng::SceneObject> EnemyHelper;
    // Why this level's enemies could not be read; empty when they were placed.
    std::string loadError;
    // An enemy has just been placed, still awake, with the record it stands for.
    eng::Event<eng::SceneObject&, const ACTEnemyData&> onSpawned;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitEnemy();
    void SpawnEnemyOnBoss(int maxCount);
    bool EnemyAllDead() const;

    void LoadEnemyTemplates();
    void CheckEenemy();
    void SpawnEnemy();
    // Raises XmlDataError for a wrong root, a level without enemies or a bad value.
    std::vector<ACTEnemyData> GetSpawnDataList() const;
    std::shared_ptr<eng::Prefab> GetEnemy(std::string_view name) const;
};
