/*
 * Runs the tests with SDL's dummy video and audio drivers, so no screen or sound device is needed.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Layers.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The hints have to be set before SDL starts its video and audio.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    eng::Layers::LoadSettings();
    return RUN_ALL_TESTS();
}
