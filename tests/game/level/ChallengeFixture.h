#pragma once

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "game/flow/GameManager2D.h"
#include "tests/game/level/LevelFixture.h"

// A play-scene world: saves of its own, tweens running, and a resources folder in front
// of the shipped one where a test may put its own documents.
class ChallengeFixture : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        eng::TweenManager::Install();
        eng::Input::Reset();
        savedRoots_ = eng::Resources::Roots();
        std::vector<std::filesystem::path> roots{resources_.path()};
        roots.insert(roots.end(), savedRoots_.begin(), savedRoots_.end());
        eng::Resources::SetRoots(roots);
    }
    void TearDown() override {
        eng::TweenManager::KillAll();
        LevelFixture::TearDown();
        eng::Input::Reset();
        eng::Resources::SetRoots(savedRoots_);
    }
    // The play-scene manager with its first frame held back, so nothing else of the level runs.
    GameManager2D* MakeManager(bool course) {
        auto* m = world().CreateObject("GameManager")->AddComponent<GameManager2D>();
        m->SetEnabled(false);
        m->isCourse = course;
        return m;
    }
    // One frame in which the primary pointer goes down and up.
    void Tap(float dt = 1.0f / 60) {
        eng::Input::BeginFrame();
        eng::Input::FeedPointer(eng::PointerChange::Kind::Down, eng::Input::kMousePointerId, {10, 10});
        eng::Input::FeedPointer(eng::PointerChange::Kind::Up, eng::Input::kMousePointerId, {10, 10});
        world().Step(dt);
        eng::Input::BeginFrame();
    }

    TempDir resources_;

private:
    std::vector<std::filesystem::path> savedRoots_;
};
