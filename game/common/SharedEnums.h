#pragma once

// Enumerations shared by several subsystems. Their values are the integers the data
// and the rules use. The grade and the tip motion live with the data and the tips, which
// must not look up here; they are included for everyone else.

#include "game/common/TweenType.h"
#include "game/data/ScoreGrade.h"

// Facing; also the sign of x in movement, knock-back and mirroring.
enum class ActorDriction : int { Left = -1, Right = 1 };

// Air state: rising, knocked and waiting for the knock-down animation, falling, standing.
enum class ActorFlyState : int { Fly = 0, FlyBegin = 1, Fall = 2, Ground = 3 };

// Animation state, tested through the tags "idle", "run", "atk", "skill", "damage",
// "bigDamage", "dodge".
enum class ActorAnimaState : int {
    Idle = 0,
    Run = 1,
    Attack = 2,
    Skill = 3,
    Damage = 4,
    BigDamage = 5,
    Dodge = 6
};

enum class ACTEnemyType : int { Enemy_Low = 0, Enemy_Middle = 1, Enemy_Advanced = 2, Boss = 3 };

enum class ACTBossState : int { Normal = 0, Angry = 1, Anxious = 2 };

enum class GameState : int { Gaming = 0, Wined = 1, Failed = 2 };

// Which tag a skill effect hits: "Hero", "Enemy", "EnemyLeg", "HeroLeg".
enum class ObseverObject : int { Hero = 0, Enemy = 1, EnemyLeg = 2, HeroLeg = 3 };

enum class EffectType : int { Move = 0, Static = 1, Rotate = 2 };

constexpr int ToSign(ActorDriction d) {
    return static_cast<int>(d);
}
