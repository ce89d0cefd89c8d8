#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"

namespace eng {

class Canvas;
class Image;
class Text;
class Button;

// UI built in code: for tools, tests and benchmarks that need screens without a scene file.
class UiFactory {
public:
    static Canvas* CreateCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
    // A child laid out by its centre at `position` (canvas units from the parent's centre).
    static SceneObject* CreateRect(SceneObject* parent, const std::string& name, Vector2 position,
                                   Vector2 size);
    static Image* CreateImage(SceneObject* parent, const std::string& name, Vector2 position, Vector2 size,
                              std::shared_ptr<Sprite> sprite = nullptr, Color color = Color::White());
    static Text* CreateText(SceneObject* parent, const std::string& name, Vector2 position, Vector2 size,
                            const std::string& text, int fontSize = 24);
    static Button* CreateButton(SceneObject* parent, const std::string& name, Vector2 position, Vector2 size,
                                const std::string& label, std::shared_ptr<Sprite> sprite = nullptr);
    // `count` elements in a grid over the parent: images (plain, sliced, filled), texts
    // and buttons in turn, as a busy battle screen has them.
    static void BuildElements(SceneObject* parent, int count);
    // A rounded panel picture with a nine-slice border, made in code.
    static std::shared_ptr<Sprite> PanelSprite();
};

} // namespace eng
