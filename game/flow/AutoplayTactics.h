#pragma once

#include <array>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/flow/SharedEnums.h"

// The level bot's choices that need nothing but numbers: which enemy to go for, whether a
// blow reaches it, where to stand, which way to push the stick and which skill to cast.
class AutoplayTactics {
public:
    // The hero's blows reach 2.5 along the ground and 0.8 across it; the bot keeps a margin
    // because the target moves between the press and the impact.
    static constexpr float kReach = 2.1f;
    static constexpr float kReachY = 0.5f;
    // Closer than this in x counts as in front whichever way the hero faces.
    static constexpr float kBehindReach = 0.5f;
    // Where the bot likes to stand: inside its own reach, outside most enemies' reach.
    static constexpr float kStandOff = 1.7f;
    static constexpr float kLineTolerance = 0.12f;
    static constexpr float kSpotTolerance = 0.1f;
    // The stick value that turns the hero without walking it.
    static constexpr float kTurnPush = 0.15f;
    // A new target must be this much cheaper than the current one to take over.
    static constexpr float kSwitchFactor = 0.6f;
    static constexpr float kBandMargin = 0.08f;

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
    // Where to stand to hit a foe: on the hero's side of it at the stand-off, on its line
    // inside the band; on the other side when the hero's side lies past the street's ends.
    static eng::Vector2 StandSpot(eng::Vector2 hero, eng::Vector2 foe, float minX, float maxX, float bottomY,
                                  float upY);
    static float ClampToBand(float y, float bottomY, float upY);
    // Stick values that walk the hero to a spot, lining up in y first when the spot is
    // near in x (turned toward faceDir meanwhile); zero once there.
    static eng::Vector2 StickToward(eng::Vector2 hero, eng::Vector2 spot, ActorDriction faceDir);
    // Which skill button to press, 1 to 3, or 0: the strike on every enemy when several
    // fight or a boss does, the close skills when a foe is in reach and mana is left over
    // for the strike.
    static int ChooseSkill(const Skills& s);
};
