#pragma once

namespace eng {

// How one template's pool behaves.
struct PoolSettings {
    int preloadAmount = 0; // instances made up front, inactive and not yet woken
    bool limitInstances = false;
    int limitAmount = 100;  // with limitInstances: never more instances than this
    bool limitFIFO = false; // at the limit, take back the oldest spawned instance
    bool cullDespawned = false;
    int cullAbove = 50;   // culling destroys released instances while there are more than this
    float cullDelay = 60; // seconds of game time between going over and each culling pass
    int cullMaxPerPass = 5;
};

} // namespace eng
