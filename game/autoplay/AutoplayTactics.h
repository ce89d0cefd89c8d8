#pragma once

#include <array>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/common/SharedEnums.h"

// The level bot's choices that need nothing but numbers: which enemy to go for, whether a
// blow reaches it, where to stand, which way to push the stick and which skill to cast.
class AutoplayTactics {
public:
    // The hero's blows reach 2.5 along the ground and 0.8 across it; the bot keeps a margin
    // because the target moves between the press and the impact.
    static constexpr float kReach = 2.35f;
    static constexpr float kReachY = 0.76f;
    // Closer than this in x counts as in front whichever way the hero faces.
    static constexpr float kBehindReach = 0.5f;
    // Where the bot likes to stand: inside its own reach, outside most enemies' reach. The
    // enemies strike only within 0.4 across the band, the hero's blows 0.8: that far off the
    // enemy's line the hero hits and is not hit, until the enemy has drifted onto it.
    static constexpr float kStandOff = 1.7f;
    static constexpr float kLineOffset = 0.62f;
    // Less off the line than this, the bot stands further off along the street instead.
    static constexpr float kMinLineOffset = 0.45f;
    static constexpr float kFarStandOff = 2.2f;
    // Closer than this the enemies' blows land (the widest reach of any, with its spread).
    static constexpr float kThreatReach = 1.75f;
    static constexpr float kThreatReachY = 0.42f;
    static constexpr float kLineTolerance = 0.12f;
    static constexpr float kSpotTolerance = 0.1f;
    // The stick value that turns the hero without walking it.
    static constexpr float kTurnPush = 0.15f;
    // A new target must be this much cheaper than the current one to take over.
    static constexpr float kSwitchFactor = 0.6f;
    static constexpr float kBandMargin = 0.08f;
    // Room the bot keeps between the hero and a street end while it fights.
    static constexpr float kCornerRoom = 1.2f;

    struct Foe {
        eng::Vector2 pos;
        bool eligible = true; // awake, alive and not put aside for a while
    };

    struct Skills {
        std::array<bool, 3> ready{}; // loaded, not cooling, affordable as the slot shows
        std::array<int, 3> cost{};   // mana
        int mana = 0;
        int awake = 0;   // enemies that fight
        int inReach = 0; // of those, within the blows' reach
        bool bossAwake = false;
    };

    // How far an enemy is for the bot: walking across the band is slow, so y weighs double.
    static float Cost(eng::Vector2 hero, eng::Vector2 foe);
    // The eligible foe to go for, keeping `current` unless another is much nearer; -1 if none.
    static int ChooseTarget(eng::Vector2 hero, const std::vector<Foe>& foes, int current);
    // Whether a blow of the hero, facing that way, lands on a foe there.
    static bool InReach(eng::Vector2 hero, ActorDriction facing, eng::Vector2 foe, float reach = kReach,
                        float reachY = kReachY);
    // The same without the facing: the hero only has to turn.
    static bool InReachTurning(eng::Vector2 hero, eng::Vector2 foe, float reach = kReach,
                               float reachY = kReachY);
    // The way to face a foe: toward it, or the current way when it stands on top of the hero.
    static ActorDriction FacingFor(eng::Vector2 hero, ActorDriction facing, eng::Vector2 foe);
    // Whether a foe there, with that reach, could land a blow on the hero.
    static bool Threatens(eng::Vector2 hero, eng::Vector2 foe, float foeReach = kThreatReach,
                          float foeReachY = kThreatReachY);
    // Where to stand to hit a foe: on the hero's side of it at the stand-off (the other side
    // where that would corner the hero at a street end), off its line on the hero's side
    // as far as the band allows, and further off along the street where that is not far.
    static eng::Vector2 StandSpot(eng::Vector2 hero, eng::Vector2 foe, float minX, float maxX, float bottomY,
                                  float upY);
    static float ClampToBand(float y, float bottomY, float upY);
    // Stick values that take the hero out of a striking foe's way: off its line on the
    // hero's own side when the band leaves room there (turned toward the foe, to strike
    // back), else away from it along the street. Never across its line.
    static eng::Vector2 EvadeStick(eng::Vector2 hero, eng::Vector2 foe, float foeReachY, float bottomY,
                                   float upY);
    // Stick values that walk the hero to a spot, lining up in y first when the spot is
    // near in x (turned toward faceDir meanwhile); zero once there.
    static eng::Vector2 StickToward(eng::Vector2 hero, eng::Vector2 spot, ActorDriction faceDir);
    // Which skill button to press, 1 to 3, or 0: the strike on every enemy when several
    // fight or a boss does, the close skills when a foe is in reach and mana is left over
    // for the strike.
    static int ChooseSkill(const Skills& s);

    // The attribute page's rows, in the page's order.
    enum Attr { kHp = 0, kMp = 1, kAtk = 2, kDef = 3 };
    // Coins kept back while a skill is still for sale: half of them, up to its price.
    static int Reserve(int money, int nextSkillPrice);
    // The points to buy, one entry per tap, with the coins above the reserve: attack first,
    // then health, now and then defence (which stops at maxDef), at most maxTaps of them.
    static std::vector<int> PlanUpgrades(int budget, const std::array<int, 4>& price, int def, int maxDef,
                                         int maxTaps);
    // A player sees an enemy's wind-up coming only this far into it, and not before.
    static constexpr float kReactionTime = 0.2f;
    static bool SeesWindUp(float windingUpFor) { return windingUpFor >= kReactionTime; }
    // Whether a potion is worth drinking now: health below half, mana below a quarter.
    static bool WantsDrink(bool healthPotion, int hp, int startHp, int mp, int startMp);
};
