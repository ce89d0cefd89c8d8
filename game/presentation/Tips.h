#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "game/common/TweenType.h"

namespace eng {
class SceneObject;
class Transform;
} // namespace eng

// Floating numbers and icons over a point of the world, on the UI canvas. Each tip moves
// on real time and is gone 0.8 s after it was made.
class Tips {
public:
    static constexpr float kLifetime = 0.8f;
    static constexpr const char* kParentPath = "Canvas/UI";

    static eng::SceneObject* DrawText(const std::string& str, eng::Vector2 pos, TweenType type);
    static eng::SceneObject* DrawHeroAddHP(const std::string& str, eng::Vector2 pos, TweenType type);
    static eng::SceneObject* DrawHeroCostHP(const std::string& str, eng::Vector2 pos, TweenType type);
    // A text tip from any text template, by resource path.
    static eng::SceneObject* Draw(std::string_view templatePath, const std::string& str, eng::Vector2 pos,
                                  TweenType type);
    static eng::SceneObject* DrawImage(const std::shared_ptr<eng::Sprite>& sprite, eng::Vector2 pos,
                                       TweenType type);
    // The target-aware motions; ToTarget flies into `target`.
    static eng::SceneObject* DrawImage(const std::shared_ptr<eng::Sprite>& sprite, eng::Vector2 pos,
                                       TweenType type, eng::Transform* target);

private:
    static eng::SceneObject* Make(std::string_view templatePath, eng::Vector2 pos);
};
