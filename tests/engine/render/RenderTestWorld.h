/*
 * Gives rendering tests an empty world, a reset clock and short ways to make cameras and sprites.
 * A fixture that overrides SetUp or TearDown has to call the base versions, since the world and
 * the clock are global and would carry state from one test to the next. The helpers return raw
 * pointers to components of objects created in the world, so tests must not delete them.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

// A clean world and clock for every test, with helpers for cameras and sprites.
class RenderTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
    }
    void TearDown() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
    }

    eng::World& world() { return eng::World::Get(); }

    // 100 pixels per unit on a 1280 × 720 target unless told otherwise.
    eng::Camera* MakeCamera(eng::Vector3 position = {0, 0, -10}, float size = 3.6f,
                            eng::Vector2 pixels = {1280, 720}, const std::string& tag = "MainCamera") {
        eng::SceneObject* o = world().CreateObject("Camera");
        o->tag = tag;
        o->transform().localPosition = position;
        auto* c = o->AddComponent<eng::Camera>();
        // This is half the view's height: 720 px over 2 × 3.6 units gives 100 px per unit.
        c->orthographicSize = size;
        c->pixelSize = pixels;
        return c;
    }

    // A plain rectangle sprite of w × h source pixels at 100 pixels per unit.
    static std::shared_ptr<eng::Sprite> Box(int w = 100, int h = 100, const std::string& extra = {}) {
        // extra lands inside the opening svg tag, so it must hold attributes, such as a
        // data-pivot. The white fill lets a renderer's tint show unchanged.
        return eng::Sprite::FromSvg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                                    "\" height=\"" + std::to_string(h) + "\" data-ppu=\"100\" " + extra +
                                    "><rect width=\"" + std::to_string(w) + "\" height=\"" +
                                    std::to_string(h) + "\" fill=\"#ffffff\"/></svg>");
    }

    // The default Box() is evaluated at each call, so sprites are shared only when a test passes
    // one in.
    eng::SpriteRenderer* MakeSprite(const std::string& name, eng::Vector3 position,
                                    std::shared_ptr<eng::Sprite> sprite = Box(),
                                    eng::SceneObject* parent = nullptr) {
        eng::SceneObject* o = world().CreateObject(name, parent);
        o->transform().localPosition = position;
        auto* r = o->AddComponent<eng::SpriteRenderer>();
        r->sprite = std::move(sprite);
        return r;
    }
};
