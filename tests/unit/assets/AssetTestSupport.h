#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/bundle/BundleWriter.h"
#include "engine/core/World.h"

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

// A minimal PCM WAV: 16-bit mono at 8 kHz, a few samples of a ramp.
inline std::vector<uint8_t> TinyWav() {
    std::vector<uint8_t> w;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    const uint16_t samples = 64;
    tag("RIFF");
    u32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    tag("data");
    u32(samples * 2);
    for (uint16_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(i * 512));
    return w;
}
