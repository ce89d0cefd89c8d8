#pragma once

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/actors/ACTEnemy.h"
#include "game/actors/ACTEnemyAttack.h"
#include "game/assets/AssetManager.h"
#include "game/level/Casks.h"
#include "game/level/Coin.h"
#include "game/level/ItemManager.h"
#include "tests/game/actors/HeroFixture.h"

// The hero fixture plus a woken enemy from the real templates.
class EnemyFixture : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        if (AssetManager::assetDict.empty()) AssetManager::LoadTemplates();
        characters->currentACTHero = hero;
        GameSetting::isGame = false;
    }

    ACTEnemy* MakeEnemy(const std::string& kind, eng::Vector3 pos, int hpValue = 100, int money = 12) {
        auto prefab = AssetManager::TryGetTemplate(kind);
        eng::SceneObject* o = world().Instantiate(*prefab, pos);
        characters->AddCharacter(o);
        ACTEnemy* e = o->GetComponent<ACTEnemy>();
        ACTEnemyData d;
        d.enemyId = std::stoi(kind);
        d.hp = hpValue;
        d.atk = 10;
        d.thinkTime = 1;
        d.addMoney = money;
        e->SetData(d);
        Frames(40); // through the appearance
        return e;
    }

    // The manager the coin drops go to, with the real coin.
    void AddItemManager() { world().CreateObject("ItemManager")->AddComponent<ItemManager>(); }
    // The values of the coins lying in the street.
    std::vector<int> CoinValues() {
        std::vector<int> values;
        for (Coin* c : world().FindObjectsOfType<Coin>())
            if (!c->gameObject().IsDestroying()) values.push_back(c->addValue);
        return values;
    }
    void ClearCoins() {
        for (Coin* c : world().FindObjectsOfType<Coin>())
            world().Destroy(&c->gameObject());
        Frames(1);
    }
};
