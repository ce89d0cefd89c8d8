/*
 * Turns key presses of a debug run into direct actions on the level. Update polls the keys once a
 * call and either acts on actors, barrels and coins itself or raises an event, so the pack is
 * changed and saved by whoever listens. The helpers look their managers up at each press and do
 * nothing when one they need is absent.
 */
#include "game/flow/DebugKeys.h"

#include "engine/core/Random.h"
#include "engine/core/RunFlags.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/actors/ACTEnemy.h"
#include "game/actors/Actor.h"
#include "game/actors/CharacterManager.h"
#include "game/level/Casks.h"
#include "game/level/ItemManager.h"
#include "game/presentation/MainCamera.h"

namespace {
const auto registration = eng::Register<DebugKeys>("DebugKeys");

// The given position stands in while there is no manager or no hero.
eng::Vector3 HeroPosition(eng::Vector3 otherwise) {
    CharacterManager* characters = CharacterManager::share();
    return characters && characters->currentHero ? characters->currentHero->transform().position()
                                                 : otherwise;
}
} // namespace

bool DebugKeys::On() {
    return eng::RunFlags::debug;
}

void DebugKeys::Awake() {
    // Update makes the same test itself, so enabling the component again in an ordinary run still
    // has no effect.
    if (!On()) SetEnabled(false);
}

void DebugKeys::Update() {
    if (!On()) return;
    using eng::Input;
    if (Input::GetKeyDown("1")) HitEveryone(true);
    if (Input::GetKeyDown("2")) HitEveryone(false);
    if (Input::GetKeyDown("Keypad 1"))
        for (ACTEnemy* enemy : eng::World::Get().FindObjectsOfType<ACTEnemy>())
            enemy->SetSkill();
    if (Input::GetKeyDown("K")) BreakNearestBarrel();
    if (Input::GetKeyDown("L")) DropCoin();
    // The random kind is drawn only when a pack takes it.
    if (!onGivePotions().Empty() && Input::GetKeyDown("Y"))
        onGivePotions().Raise(eng::Random::Range(kFirstPotion, kLastPotion + 1), kPotionCount);
    if (Input::GetKeyDown("B")) onSavePack().Raise();
}

// A static inside the function is made at first use, so a listener may subscribe before any
// DebugKeys exists.
eng::Event<int, int>& DebugKeys::onGivePotions() {
    static eng::Event<int, int> event;
    return event;
}

eng::Event<>& DebugKeys::onSavePack() {
    static eng::Event<> event;
    return event;
}

void DebugKeys::HitEveryone(bool heavy) {
    // Each actor is its own attacker, so no one's combo or aim is changed by it.
    for (Actor* actor : eng::World::Get().FindObjectsOfType<Actor>()) {
        if (heavy)
            actor->TakeBigDamage(&actor->gameObject(), kDamage);
        else
            actor->TakeDamage(&actor->gameObject(), kDamage);
    }
}

void DebugKeys::BreakNearestBarrel() {
    // Like a blow: the standing barrel in view nearest the hero breaks.
    ItemManager* items = ItemManager::share();
    if (!items) return;
    MainCamera* camera = MainCamera::share();
    // Without a hero, distances are measured from the item manager's own position.
    const eng::Vector3 from = HeroPosition(items->transform().position());
    Casks* nearest = nullptr;
    float best = 0;
    for (const eng::Ref<Casks>& c : items->GetCasksList()) {
        // Empty references, broken barrels and those outside the camera's view are passed over.
        // Without a camera the view test is dropped and every standing barrel counts.
        if (!c || c->isBreake || (camera && !camera->isCameraShot(&c->transform()))) continue;
        const float d = eng::Vector3::Distance(from, c->transform().position());
        // The test for no choice yet lets the first candidate in, since best starts at 0 and no
        // distance is below that.
        if (!nearest || d < best) {
            nearest = c.get();
            best = d;
        }
    }
    if (nearest) nearest->Breake();
}

void DebugKeys::DropCoin() {
    ItemManager* items = ItemManager::share();
    CharacterManager* characters = CharacterManager::share();
    if (items && characters && characters->currentHero)
        items->SpawnCoin(HeroPosition({}) + eng::Vector3(1.5f, 0, 0), kCoinValue);
}
