#pragma once

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

// A clean world and tween list for every test, stepped at a steady 60 frames a second.
class TweenTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        eng::TweenManager::Install();
        eng::TweenManager::KillAll();
        eng::World::Get().Clear();
        eng::Time::Reset();
    }
    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            eng::World::Get().Step(dt);
    }
    static eng::SceneObject* Make(const char* name = "thing") { return eng::World::Get().CreateObject(name); }
};
