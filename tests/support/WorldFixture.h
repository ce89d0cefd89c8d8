/*
 * Gives each test an empty world and a fresh clock, both shared by the whole program, and collects
 * log lines for Logged to search. A fixture built on it calls this SetUp first and this TearDown
 * last.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

// A clean world and clock per test, and the log lines the test caused.
class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
        previousSink_ =
            eng::Log::SetSink([this](eng::LogLevel, const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
        // The sink captures this fixture, so the previous one has to be back before the fixture is
        // destroyed.
        eng::Log::SetSink(std::move(previousSink_));
    }
    eng::World& world() { return eng::World::Get(); }
    // At the default step 30 frames are half a second.
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            world().Step(dt);
    }
    bool Logged(const std::string& needle) const {
        for (auto& l : logLines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> logLines;

private:
    eng::Log::Sink previousSink_;
};
