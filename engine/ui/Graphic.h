#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectTransform.h"

struct SDL_Renderer;

namespace eng {

// Something the UI draws inside its object's rectangle: images and texts. A graphic
// with raycastTarget takes pointer hits where it is drawn.
class Graphic : public Component, public RaycastFilter {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied in when drawing; selectables tint with it so that their colour tweens
    // and their hover and press feedback do not fight.
    Color tint = Color::White();

    RectTransform* rectTransform() const;
    Color DrawColor() const { return color * tint; }
    // The hit filter; every point of the rectangle by default.
    bool IsRaycastLocationValid(Vector2 /*screenPoint*/) const override { return true; }

    virtual void Draw(SDL_Renderer* renderer) = 0;
    // Asks for the pictures Draw would use now (hidden graphics too).
    virtual void Prepare(std::vector<Sprite::PictureRequest>& /*out*/) {}

    void Awake() override;

private:
    mutable Ref<RectTransform> rect_;
};

} // namespace eng
