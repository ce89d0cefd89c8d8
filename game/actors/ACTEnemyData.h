#pragma once

// The spawn record of one enemy placement, read from the level's enemy list.
class ACTEnemyData {
public:
    ACTEnemyData() = default;

    int enemyId = 0;
    int hp = 0;
    int atk = 0;
    float thinkTime = 0;
    int addMoney = 0;
    float atkRate = 0;
    float skillRate = 0;
    float posX = 0;
    float posY = 0;
    // Full health; the denominator of every bar.
    float startHp = 0;
};
