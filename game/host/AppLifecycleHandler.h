#pragma once

#include "engine/core/Event.h"

namespace eng {
enum class AppState : int;
}

// What the game does when the app leaves the screen or may be ended: going to the
// background pauses a running fight as the pause button does, holds the sound and writes
// what the level has not saved yet; coming back lets the sound go on and leaves the
// fight paused for the player. Termination and low memory write the saves too.
class AppLifecycleHandler {
public:
    AppLifecycleHandler() = delete;

    static void Install(); // subscribes to the engine's lifecycle events, once
    static void Uninstall();
    static void OnAppState(eng::AppState state);

    // The pause button's pause, when a fight is running and nothing holds it already.
    static void PauseFight();
    // The coins of the level so far, the hero's record and the potion pack (not the
    // tutorial's); each failure is logged and the others still go.
    static void FlushSaves();

    // The play manager pauses a running fight that nothing holds yet.
    static eng::Event<>& onPauseFight();
    // Raised in this order, the hero's record saved between them: the play manager
    // writes the coins, the potion pack itself.
    static eng::Event<>& onSaveCoins();
    static eng::Event<>& onSavePack();
};
