#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// The play scene's debug and cheat keys, alive only in a --debug run: 1 and 2 hit every
// actor for 60 (heavy and ordinary), Y puts ten potions of a random kind in the pack, B
// saves the pack and the quick slots, K breaks the barrel in view nearest the hero, L
// drops a coin ahead of him, keypad 1 has every enemy use its skill.
class DebugKeys : public eng::Component {
public:
    static constexpr int kDamage = 60;
    static constexpr int kCoinValue = 10;
    static constexpr int kPotionCount = 10;
    static constexpr int kFirstPotion = 3001;
    static constexpr int kLastPotion = 3006;

    void Awake() override;
    void Update() override;

    // With --debug, keys 1 and 2 belong to these and not to the quick slots.
    static bool On();

    // Y: potions of one kind (id, count) for the pack; B: the pack and quick slots saved.
    static eng::Event<int, int>& onGivePotions();
    static eng::Event<>& onSavePack();

private:
    void HitEveryone(bool heavy);
    void BreakNearestBarrel();
    void DropCoin();
};
