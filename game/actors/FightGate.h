#pragma once

// Whether the fight runs, and whether it takes the player's keys and buttons now. The
// rules belong to the game's flow above the actors, which installs them here.
class FightGate {
public:
    using Rule = bool (*)();

    static void Install(Rule runs, Rule open, Rule inCourse);
    // A level's fight or its tutorial is on; with no rules installed, a running game.
    static bool Runs();
    // The fight runs and nothing holds it.
    static bool Open();
    // The tutorial is on; with no rules installed, it is not.
    static bool InCourse();

private:
    static Rule runs_;
    static Rule open_;
    static Rule inCourse_;
};
