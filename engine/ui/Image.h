#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class ImageType { Simple, Sliced, Filled };
// Origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom,
// 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Fields take the names ("Filled", "Radial360") or the numbers.

// A sprite in the object's rectangle: whole, nine-sliced, or filled part way (health
// bars, cool-downs). Without a sprite it is a flat rectangle of its colour.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The rectangle takes the sprite's size in source pixels (canvas units).
    void SetNativeSize();
    void SetSprite(const std::string& resourcePath);
    void SetFillAmount(float amount);

    void Draw(SDL_Renderer* renderer) override;
    void Prepare(std::vector<Sprite::PictureRequest>& out) override;

    // The filled part of the unit square (top-left origin), as a convex polygon fan
    // around its first point for radial fills. For tests and hit checks.
    static std::vector<Vector2> RadialFillPolygon(float amount, int origin, bool clockwise);

private:
    UiRect FittedRect(UiRect r) const;
    void DrawFilled(SDL_Renderer* renderer, const UiRect& r);
};

} // namespace eng
