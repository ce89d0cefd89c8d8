#pragma once

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScriptPointer.h"
#include "engine/ui/UiFactory.h"

// A fresh world with one 1280x720 canvas; pointer helpers press and release by id.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Get().Clear();
        eng::Input::Reset();
        eng::Time::Reset();
        eng::EventSystem::Get().Reset();
        eng::ScriptPointer::Get().Clear();
        eng::Canvas::SetScreenSizeOverride({1280, 720});
        canvas = eng::UiFactory::CreateCanvas();
        root = &canvas->gameObject();
    }
    void TearDown() override {
        eng::World::Get().Clear();
        eng::EventSystem::Get().Reset();
        eng::Canvas::SetScreenSizeOverride({});
        eng::Resources::ClearCache();
    }
    // Screen point of a canvas position (canvas units from the centre, y up).
    static eng::Vector2 At(float x, float y) { return {640 + x, 360 - y}; }
    void Down(eng::Vector2 p, int id = 0) { eng::EventSystem::Get().PointerDown(id, p); }
    void Move(eng::Vector2 p, int id = 0) { eng::EventSystem::Get().PointerMove(id, p); }
    void Up(eng::Vector2 p, int id = 0) { eng::EventSystem::Get().PointerUp(id, p); }

    eng::Canvas* canvas = nullptr;
    eng::SceneObject* root = nullptr;
};
