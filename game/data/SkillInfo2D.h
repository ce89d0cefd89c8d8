#pragma once

#include <string>

// One row of the skill table "SkillInfo".
struct SkillInfo2D {
    int id = 0;
    // Bought: 1, not bought: 0.
    int BS = 0;
    // Loaded into its battle shortcut: 1, not: 0.
    int LS = 0;
    std::string name;
    // Mana per cast.
    int CMV = 0;
    // Cooldown in seconds.
    int CT = 0;
    // Price in coins.
    int BM = 0;
    // Damage is atkPoint times the hero's attack.
    int atkPoint = 0;
};
