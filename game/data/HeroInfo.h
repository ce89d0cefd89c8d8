#pragma once

#include <string>

// The hero's attributes and coins as saved in "HeroInfo". One record per play scene,
// shared by reference between the record manager, the hero's vitals and the attribute page.
struct HeroInfo {
    int id = 0;
    std::string heroName;
    int level = 0;
    int hp = 0;
    // The maximum that bars and grading divide by; the vitals set it from hp.
    int startHp = 0;
    int mp = 0;
    int startMp = 0;
    int atk = 0;
    int defend = 0;
    int costHPMoney = 0;
    int costMPMoney = 0;
    int costAtkMoney = 0;
    int costDefMoney = 0;
    int money = 0;
};
