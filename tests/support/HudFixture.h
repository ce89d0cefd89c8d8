#pragma once

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/MainCamera.h"
#include "support/WorldFixture.h"

// A 1280 x 720 screen with the play scene's HUD on a canvas and the main camera over the
// street, tweens running: what anything drawn over the fight needs.
class HudFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        eng::TweenManager::Install();
        eng::TweenManager::KillAll();
        eng::Canvas::SetScreenSizeOverride({1280, 720});
        eng::SceneObject* canvas = world().CreateObject("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        world().Instantiate(*eng::Resources::Load<eng::Prefab>("Prefabs/UI/HUD"), {}, {}, canvas);
        eng::SceneObject* cam = world().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<eng::Camera>()->orthographicSize = 2.4f;
        cam->GetComponent<eng::Camera>()->pixelSize = {1280, 720};
        camera = cam->AddComponent<MainCamera>();
    }
    void TearDown() override {
        eng::TweenManager::KillAll();
        eng::Time::setTimeScale(1);
        eng::Canvas::SetScreenSizeOverride({0, 0});
        WorldFixture::TearDown();
    }

    MainCamera* camera = nullptr;
};
