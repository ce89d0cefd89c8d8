#pragma once

#include <vector>

namespace eng {
class SceneObject;
}

class AutoplayInput;

// The level bot's visit to the knapsack, once a level, by taps and drags: the cheapest
// skill for sale when it can be paid for, loaded onto a free battle button; attribute
// points with what is left over a reserve; picked-up potions onto the quick slots. A visit
// whose taps keep missing gives up rather than hold the level.
class AutoplayKnapsackVisit {
public:
    float stepWait = 0.3f; // real seconds between taps
    int upgradeTaps = 16;  // attribute points bought at most per visit

    // Whether the visit has been begun and is not over: the knapsack holds the game.
    bool Underway() const { return step_ != Step::Waiting && step_ != Step::Done; }
    // One step of the visit (beginning it if need be); false once it is over.
    bool Run(AutoplayInput& input);

private:
    enum class Step { Waiting, Open, Shop, Skills, Attrs, Pack, Close, Done };
    bool Next(AutoplayInput& input, eng::SceneObject* knapsack);

    Step step_ = Step::Waiting;
    float nextStep_ = 0;
    int tries_ = 0;
    std::vector<int> upgrades_;
    bool upgradesPlanned_ = false;
};
