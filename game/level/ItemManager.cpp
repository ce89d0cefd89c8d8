/*
 * Creates pickups on request and breaks barrels when the hero strikes. Coins, potions and bombs
 * all pass through SpawnOne, which uses the pool on this object if there is one and plain
 * instances otherwise. Awake subscribes to two static actor events and fetches the bomb and coin
 * templates, while potions come from the items field; OnDestroy drops the subscriptions.
 */
#include "game/level/ItemManager.h"

#include <cmath>

#include "engine/core/FieldParse.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "game/actors/ACTEnemy.h"
#include "game/actors/ACTHeroAttack.h"
#include "game/actors/CharacterManager.h"
#include "game/assets/AssetManager.h"
#include "game/level/Casks.h"
#include "game/level/Coin.h"
#include "game/presentation/MainCamera.h"

namespace {
const auto registration = eng::Register<ItemManager>("ItemManager")
                              .Field("items", &ItemManager::items)
                              .Op("SpawnCoin", &ItemManager::SpawnCoinAt);
}

void ItemManager::Awake() {
    // The static events outlive this object, so both Adds here need their Remove in OnDestroy,
    // with the same object and method.
    ACTEnemy::onDropsCoin().Add(this, &ItemManager::OnEnemyDropsCoin);
    ACTHeroAttack::onBlow().Add(this, &ItemManager::OnHeroBlow);
    bomb = AssetManager::TryGetTemplate("bomb");
    coin = AssetManager::TryGetTemplate("coin");
}

void ItemManager::OnDestroy() {
    ACTEnemy::onDropsCoin().Remove(this, &ItemManager::OnEnemyDropsCoin);
    ACTHeroAttack::onBlow().Remove(this, &ItemManager::OnHeroBlow);
}

void ItemManager::OnEnemyDropsCoin(eng::Vector3 pos, int addValue) {
    SpawnCoin(pos, addValue);
}

void ItemManager::OnHeroBlow(eng::Vector2 at, bool right, float reach, float reachY) {
    for (const eng::Ref<Casks>& cask : casksList) {
        if (!cask) continue;
        const eng::Vector3 p = cask->transform().position();
        const eng::Vector2 c{p.x, p.y};
        // A barrel is hit when it lies strictly on the facing side, nearer than reach in a
        // straight line and less than reachY away vertically. For a blow at (0, 0) to the right
        // with reach 2 and reachY 0.5, a barrel at (1.5, 0.3) breaks and one at (1.5, 0.6) does
        // not.
        const bool inFront = right ? c.x > at.x : c.x < at.x;
        if (!inFront || eng::Vector2::Distance(at, c) >= reach || std::fabs(at.y - c.y) >= reachY) continue;
        cask->Breake();
        break;
    }
}

eng::SceneObject* ItemManager::SpawnOne(const std::shared_ptr<eng::Prefab>& prefab, eng::Vector3 pos) {
    // A template that was not found ends here as null, which the spawn methods pass on to their
    // callers.
    if (!prefab) return nullptr;
    // Pickups destroy themselves, so they are plain instances unless this object pools them.
    if (auto* pool = GetComponent<eng::ObjectPool>()) return pool->Spawn(prefab, pos, {});
    return eng::World::Get().Instantiate(*prefab, pos, {});
}

eng::SceneObject* ItemManager::SpawnRandomItem(eng::Vector3 pos, bool spawnBomb) {
    // The draw gives 0 or 1. If the bomb wins but has no template, the result is null; no potion
    // takes its place.
    if (spawnBomb && eng::Random::Range(0, 2) == 1) return SpawnOne(bomb, pos);
    if (items.empty()) {
        eng::Log::Warning("ItemManager has no potions to drop");
        return nullptr;
    }
    return SpwanItem(pos, eng::Random::Range(0, static_cast<int>(items.size())));
}

eng::SceneObject* ItemManager::SpwanItem(eng::Vector3 pos, int i) {
    if (i < 0 || i >= static_cast<int>(items.size())) {
        eng::Log::Error("ItemManager has no item " + std::to_string(i));
        return nullptr;
    }
    return SpawnOne(items[static_cast<size_t>(i)], pos);
}

eng::SceneObject* ItemManager::SpawnCoin(eng::Vector3 pos, int addValue) {
    eng::SceneObject* o = SpawnOne(coin, pos);
    if (!o) return nullptr;
    // Set after every spawn, since a coin taken from a pool may still hold the amount of its last
    // use.
    if (auto* c = o->GetComponent<Coin>()) c->addValue = addValue;
    return o;
}

void ItemManager::SpawnCoinAt(const std::string& args) {
    float v[4] = {};
    int n = 0;
    if (!eng::detail::ParseFloats(args, v, 4, 4, n)) {
        eng::Log::Error("SpawnCoin wants \"x y z addValue\", not \"" + args + "\"");
        return;
    }
    // The cast drops the fraction, so an addValue of 7.9 becomes 7.
    SpawnCoin({v[0], v[1], v[2]}, static_cast<int>(v[3]));
}
