#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/bundle/BundleWriter.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/web/Web.h"
#include "game/flow/GameSetting.h"
#include "support/TestWav.h"

// Frames until the condition holds; a short real pause per frame lets the loopback server
// and the file reads answer. False when it never held.
inline bool StepUntil(const std::function<bool()>& done, int maxFrames = 5000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        eng::World::Get().Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

inline std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A bundle of text assets, each holding its own name and a tag.
inline std::vector<uint8_t> TextBundle(const std::string& name, const std::vector<std::string>& assets,
                                       const std::string& tag = "v1") {
    eng::BundleWriter writer(name);
    std::string error;
    for (const std::string& a : assets)
        writer.Add(a, a + ".txt", Bytes(a + " " + tag), error);
    auto bytes = writer.ToBytes(error);
    return bytes ? *bytes : std::vector<uint8_t>{};
}

inline bool AtStartMenu() {
    return eng::SceneManager::GetActiveScene().id == GameSetting::level_mainMenu;
}

// Runs the start-up until the start menu opens or nothing has been downloading for a while.
inline void RunToStartMenuOrIdle() {
    int still = 0;
    StepUntil([&] {
        if (AtStartMenu()) return true;
        still = eng::Web::Get().RunningCount() == 0 ? still + 1 : 0;
        return still > 30;
    });
}

// A minimal PCM WAV: 16-bit mono at 8 kHz, 64 samples.
inline std::vector<uint8_t> TinyWav() {
    return SquareWav(64.0f / 8000, 500, 8000);
}
