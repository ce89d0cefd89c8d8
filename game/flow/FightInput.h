#pragma once

// Whether the fight takes the player's keys and buttons now. A fight or the tutorial must
// run, and nothing may hold it: the knapsack, the pause panel, a dragged potion and the
// windows over the fight all stop time, and a paused fight takes no input.
class FightInput {
public:
    static bool Open();
    // A fight or the tutorial runs, held or not.
    static bool Runs();
    // The tutorial runs.
    static bool InCourse();
};
