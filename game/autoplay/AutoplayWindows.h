#pragma once

class AutoplayInput;

// The level bot's way through what stops the fight: it taps through a visiting boss's chat,
// the video revive (reviving when offered, else the window's way out) and the results
// (continue, once the reward has counted up), and through the tutorial's steps as its tips
// ask: the stick, attack, skill, dodge, then the knapsack lessons by the paths the tips
// point at.
class AutoplayWindows {
public:
    float panelWait = 0.8f;   // real seconds before each tap on a window
    float resultsWait = 2.5f; // the results count their reward up first

    // True while a window holds the fight.
    bool Windows(AutoplayInput& input);
    // True while the tutorial holds it.
    bool Tutorial(AutoplayInput& input);

private:
    float nextWindowTap_ = 0;
    float resultsSeenAt_ = -1;
    float nextTutorialStep_ = 0;
    int tutorialStep_ = 0;
};
