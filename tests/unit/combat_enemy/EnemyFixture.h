/*
 * Builds enemies for tests on top of the hero fixture. Set-up loads the templates, empties the
 * shared coin list and makes the hero the current one; MakeEnemy then instantiates, registers,
 * configures and wakes a single enemy.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/actors/ACTEnemy.h"
#include "game/actors/ACTEnemyAttack.h"
#include "game/level/AssetManager.h"
#include "tests/unit/actors/HeroFixture.h"

// Counts the coin drops an enemy asks the item manager for.
class CoinCounter : public eng::Component {
public:
    static inline std::vector<std::string> drops;
    void SpawnCoinAt(std::string text) { drops.push_back(std::move(text)); }
};

// The hero fixture plus a woken enemy from the real templates.
class EnemyFixture : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        if (AssetManager::assetDict.empty()) AssetManager::LoadTemplates();
        // The list is static, so it outlives a test's world and would carry one test's drops into
        // the next.
        CoinCounter::drops.clear();
        characters->currentACTHero = hero;
        GameSetting::isGame = false;
    }

    ACTEnemy* MakeEnemy(const std::string& kind, eng::Vector3 pos, int hpValue = 100, int money = 12) {
        auto prefab = AssetManager::TryGetTemplate(kind);
        eng::SceneObject* o = world().Instantiate(*prefab, pos);
        characters->AddCharacter(o);
        ACTEnemy* e = o->GetComponent<ACTEnemy>();
        ACTEnemyData d;
        // The kind serves both as template key and as numeric id, so it has to begin with digits
        // or std::stoi throws.
        d.enemyId = std::stoi(kind);
        d.hp = hpValue;
        d.atk = 10;
        d.thinkTime = 1;
        d.addMoney = money;
        e->SetData(d);
        Frames(40); // through the appearance
        return e;
    }

    void AddCoinCounter() { world().CreateObject(ACTEnemy::kItemManagerName)->AddComponent<CoinCounter>(); }
};
