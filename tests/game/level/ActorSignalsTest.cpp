/*
 * Checks the link between actors and the level's managers, which runs through static events on the
 * actor classes. The first test counts handlers before a manager exists, while it lives and after
 * it is destroyed. The second raises two tint events by hand and reads the colour of a map tile.
 * The events belong to classes and not to a scene, so a handler left behind would outlast the
 * manager it points to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/ACTEnemy.h"
#include "game/actors/ACTHero.h"
#include "game/actors/ACTHeroAttack.h"
#include "game/actors/StreetSpan.h"
#include "game/flow/GameManager2D.h"
#include "game/knapsack/HeroControl2D.h"
#include "game/level/Casks.h"
#include "game/level/ChatWindow.h"
#include "game/level/EnemyManager.h"
#include "game/level/ItemManager.h"
#include "game/level/Map.h"
#include "tests/game/level/LevelFixture.h"

namespace {

// The actors tell the rooms above them through their own events: each manager listens
// from its waking and stops when it goes, so a gone manager is called no more.
class ActorSignalsTest : public LevelFixture {};

struct Listener {
    std::string name;
    std::function<eng::Component*()> make;
    // The listeners on every event this manager hears.
    std::function<size_t()> heard;
};

// The returned function keeps just the pointer to the name, so the text must live as long as the
// function does; string literals do.
template <class T> std::function<eng::Component*()> Make(const char* name) {
    return [name] { return eng::World::Get().CreateObject(name)->AddComponent<T>(); };
}

TEST_F(ActorSignalsTest, EachManagerListensWhileItLives) {
    const std::vector<Listener> listeners = {
        {"map",
         [] {
             return eng::World::Get()
                 .Instantiate(*eng::Resources::Load<eng::Prefab>("Prefabs/Map"), {})
                 ->GetComponent<Map>();
         },
         [] { return ACTEnemy::onTintStreet().Count() + ACTHeroAttack::onTintStreet().Count(); }},
        {"items", Make<ItemManager>("ItemManager"),
         [] { return ACTEnemy::onDropsCoin().Count() + ACTHeroAttack::onBlow().Count(); }},
        {"chat", Make<ChatWindow>("ChatWindow"),
         [] { return ACTEnemy::onAsksChat().Count() + ACTEnemy::onAwaitsChat().Count(); }},
        {"enemies", Make<EnemyManager>("EnemyManager"), [] { return ACTEnemy::onCallsHelp().Count(); }},
        {"battle buttons", Make<HeroControl2D>("HeroControl"),
         [] {
             return ACTHeroAttack::onStarted().Count() + ACTHeroAttack::onGone().Count() +
                    ACTHeroAttack::onSkillCast().Count();
         }},
        {"play manager", Make<GameManager2D>("GameManager"),
         [] {
             return ACTHero::onStarted().Count() + ACTHero::onGone().Count() + ACTHero::onDead().Count() +
                    ACTEnemy::onHoldsFight().Count();
         }},
    };
    // Expected handler counts, matched to the listeners by position. A manager added to the list,
    // or one that hears another event, needs its number changed here too.
    const size_t events[] = {2, 2, 2, 1, 3, 4};
    for (size_t i = 0; i < listeners.size(); ++i) {
        const Listener& l = listeners[i];
        // Counts are compared with this starting value and not with 0, so handlers registered by
        // something else do not disturb the result.
        const size_t before = l.heard();
        eng::Component* manager = l.make();
        ASSERT_NE(manager, nullptr) << l.name;
        // No frame has run since the manager was made, so it must subscribe while its component is
        // being added.
        EXPECT_EQ(l.heard(), before + events[i]) << l.name << ": one handler on each event";
        world().Destroy(&manager->gameObject());
        // Destruction takes effect in the following frame, so the count is read after it.
        Frames(1);
        EXPECT_EQ(l.heard(), before) << l.name << ": gone, it hears nothing";
    }
}

TEST_F(ActorSignalsTest, TheMapIsTheStreetsSpanAndTakesTheTintsOfBothSides) {
    Map* map =
        world().Instantiate(*eng::Resources::Load<eng::Prefab>("Prefabs/Map"), {})->GetComponent<Map>();
    // The tiles are children of the map, and the colour check below needs at least one.
    map->CreateMap(0);
    EXPECT_EQ(StreetSpan::share(), map);
    const auto tileColor = [map] {
        return map->gameObject().children()[0]->GetComponent<eng::SpriteRenderer>()->color;
    };
    // The colour is read right after raising, so the handler has to tint at once. The second
    // colour differs from the first, so a tile that missed the second event would still be red and
    // fail.
    ACTHeroAttack::onTintStreet().Raise(eng::Color::Red(), 1);
    EXPECT_EQ(tileColor(), eng::Color::Red()) << "a hero's skill";
    ACTEnemy::onTintStreet().Raise(eng::Color::Black(), 2);
    EXPECT_EQ(tileColor(), eng::Color::Black()) << "a boss's fall";
}

} // namespace
