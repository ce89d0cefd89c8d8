/*
 * Draws a UI rectangle as a whole sprite, a nine-slice or a partly filled picture, or as flat
 * colour when there is no sprite. Draw fits the object's screen rectangle to the sprite, skips
 * empty or fully transparent results and sends filled images to DrawFilled. Straight fills cut the
 * same strip from picture and rectangle; radial ones go through RadialFillPolygon, whose points
 * become a wedge on a software canvas or a triangle fan in SDL. Prepare repeats the fitting, so it
 * asks for pictures at the size Draw will use.
 */
#include "engine/ui/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/SpriteBitmap.h"
#include "engine/render/SpriteDraw.h"

namespace eng {

namespace {
const auto imageTypeNames = RegisterEnum<ImageType>("ImageType")
                                .Value("Simple", ImageType::Simple)
                                .Value("Sliced", ImageType::Sliced)
                                .Value("Filled", ImageType::Filled);
const auto fillMethodNames = RegisterEnum<FillMethod>("FillMethod")
                                 .Value("Horizontal", FillMethod::Horizontal)
                                 .Value("Vertical", FillMethod::Vertical)
                                 .Value("Radial360", FillMethod::Radial360);
// Data files name the member `type` "imageType".
const auto registration = Register<Image>("Image")
                              .Base<Graphic>()
                              .Field("sprite", &Image::sprite)
                              .Field("imageType", &Image::type)
                              .Field("fillMethod", &Image::fillMethod)
                              .Field("fillOrigin", &Image::fillOrigin)
                              .Field("fillAmount", &Image::fillAmount)
                              .Field("fillClockwise", &Image::fillClockwise)
                              .Field("preserveAspect", &Image::preserveAspect)
                              .Op("SetNativeSize", &Image::SetNativeSize)
                              .Op("SetSprite", &Image::SetSprite)
                              .Op("SetFillAmount", &Image::SetFillAmount);

uint8_t Byte(float v) {
    // Clamped first, since a value outside 0..1 would not fit the byte; 0.5 gives 127.5, rounded
    // to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Where a ray from the centre of the unit square at this angle leaves it.
Vector2 SquareEdge(float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    // Dividing by the larger part puts that coordinate exactly on an edge: angle 0 gives (1, 0.5),
    // 45 degrees the corner (1, 1). Sine and cosine are never both 0, so neither is m.
    float m = std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
}
} // namespace

void Image::SetNativeSize() {
    if (!sprite) return;
    if (RectTransform* rt = rectTransform()) rt->SetSize({sprite->width, sprite->height});
}

void Image::SetSprite(const std::string& resourcePath) {
    if (resourcePath.empty()) {
        sprite.reset();
        return;
    }
    // The old sprite is replaced even when the load gives nothing; the image is then drawn as a
    // flat rectangle of its colour.
    sprite = Resources::Load<Sprite>(resourcePath);
    if (!sprite) Log::Error("sprite \"" + resourcePath + "\" is missing (on \"" + name() + "\")");
}

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

// Shrinks one side to the sprite's aspect and centres the result. A 200 x 100 sprite (aspect 2) in
// a 300 x 100 rectangle becomes 200 wide, moved right by 50; in 100 x 100 it becomes 50 high,
// moved down by 25. Empty sizes return early because they would divide by zero.
UiRect Image::FittedRect(UiRect r) const {
    if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || r.w <= 0 || r.h <= 0)
        return r;
    float aspect = sprite->width / sprite->height;
    if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        return {r.x + (r.w - w) / 2, r.y, w, r.h};
    }
    float h = r.w / aspect;
    return {r.x, r.y + (r.h - h) / 2, r.w, h};
}

// Builds the outline as centre, start point, the corners passed, end point. A quarter from the
// top, clockwise, starts at -90 degrees and sweeps 90: (0.5, 0.5), (0.5, 0), the corner (1, 0),
// then (1, 0.5).
std::vector<Vector2> Image::RadialFillPolygon(float amount, int origin, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return {};
    constexpr float kPi = std::numbers::pi_v<float>;
    // Start directions with y down: bottom, right, top, left.
    static constexpr float kStart[4] = {kPi / 2, 0, -kPi / 2, kPi};
    float start = kStart[std::clamp(origin, 0, 3)];
    // On a y-down screen a growing angle turns clockwise.
    float sign = clockwise ? 1.0f : -1.0f;
    float sweep = amount * 2 * kPi;
    std::vector<Vector2> poly{{0.5f, 0.5f}, SquareEdge(start)};
    // Corners sit at odd multiples of 45 degrees; each one passed bends the outline.
    for (int k = -8; k <= 8; ++k) {
        // The range of k covers a full turn either way from each start direction, so no corner is
        // missed whatever the origin.
        float corner = (2 * k + 1) * kPi / 4;
        float along = (corner - start) * sign;
        // The small margin drops a corner that coincides with the start or end point, which would
        // otherwise be listed twice.
        if (along > 1e-5f && along < sweep - 1e-5f) poly.push_back(SquareEdge(corner));
    }
    // Listed by rising k; against the clock that is the reverse of the sweep.
    if (!clockwise) std::reverse(poly.begin() + 2, poly.end());
    poly.push_back(SquareEdge(start + sign * sweep));
    return poly;
}

void Image::DrawFilled(SDL_Renderer* renderer, const UiRect& r) {
    // The field can be set without SetFillAmount, so its range is enforced again here.
    float a = std::clamp(fillAmount, 0.0f, 1.0f);
    if (a <= 0) return;
    Color c = DrawColor();
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        // src is in fractions of the picture and dst in screen pixels. Both are cut by the same
        // share, so the picture is uncovered rather than squeezed.
        SDL_FRect src{0, 0, 1, 1}, dst{r.x, r.y, r.w, r.h};
        if (fillMethod == FillMethod::Horizontal) {
            src.w = a;
            dst.w = r.w * a;
            // From the right, a quarter of a rectangle at x 100, 200 wide, takes the picture from
            // 0.75 on and draws 50 pixels from x 250.
            if (fillOrigin == 1) src.x = 1 - a, dst.x = r.x + r.w * (1 - a);
        } else {
            src.h = a;
            dst.h = r.h * a;
            // Any origin but 1 fills from the bottom. With y down, that means moving the top edge:
            // a quarter of a height of 200 starts 150 below the top.
            if (fillOrigin != 1) src.y = 1 - a, dst.y = r.y + r.h * (1 - a);
        }
        if (sprite) {
            SpriteDraw::DrawPart(renderer, *sprite, src, dst, c);
        } else if (SoftwareCanvas* canvas = SoftwareCanvas::For(renderer)) {
            canvas->FillRect(dst, c);
        } else {
            SDL_SetRenderDrawColor(renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
            SDL_RenderFillRectF(renderer, &dst);
        }
        return;
    }
    std::vector<Vector2> poly = RadialFillPolygon(a, fillOrigin, fillClockwise);
    if (poly.size() < 3) return;
    if (SoftwareCanvas* canvas = SoftwareCanvas::For(renderer)) {
        // The polygon is the rectangle cut by two rays from its middle: queued as a wedge,
        // so the drawing queue keeps going.
        SoftwareBlitter::Wedge wedge;
        // At a full turn the two rays coincide and there is nothing to cut away.
        wedge.on = a < 1;
        wedge.x = r.x + 0.5 * r.w;
        wedge.y = r.y + 0.5 * r.h;
        // The rays run from the middle to the first and last outline points, stretched from the
        // unit square to the rectangle's pixels.
        wedge.fromX = (poly[1].x - 0.5) * r.w, wedge.fromY = (poly[1].y - 0.5) * r.h;
        wedge.toX = (poly.back().x - 0.5) * r.w, wedge.toY = (poly.back().y - 0.5) * r.h;
        wedge.clockwise = fillClockwise;
        // Set once the sweep passes half a turn: 0.75 spans 270 degrees.
        wedge.wide = a > 0.5f;
        const SDL_FRect dst{r.x, r.y, r.w, r.h};
        if (!sprite) return canvas->FillRect(dst, c, &wedge);
        // The picture is asked for at the whole rectangle's size, in whole pixels and at least 1,
        // as a side of 0.3 would round to 0.
        auto bitmap = sprite->GetBitmap(renderer, std::max(1, static_cast<int>(std::lround(r.w))),
                                        std::max(1, static_cast<int>(std::lround(r.h))));
        if (bitmap)
            canvas->DrawBitmap(bitmap, {0, 0, bitmap->width(), bitmap->height()}, dst, c, false, false, 0,
                               nullptr, &wedge);
        return;
    }
    SDL_Texture* tex = sprite ? sprite->GetTexture(renderer, std::max(1, static_cast<int>(std::lround(r.w))),
                                                   std::max(1, static_cast<int>(std::lround(r.h))))
                              : nullptr;
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    // The tint travels in the vertex colours. Without a sprite tex is null and the same triangles
    // come out in plain colour.
    SDL_Color vc{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    std::vector<SDL_Vertex> verts;
    verts.reserve(poly.size());
    // A point of the unit square serves both as position within the rectangle and as texture
    // coordinate, so the picture stays in place as the fill grows.
    for (Vector2 p : poly)
        verts.push_back({{r.x + p.x * r.w, r.y + p.y * r.h}, vc, {p.x, p.y}});
    std::vector<int> indices;
    // Fans out from the centre, point 0: the four points of a quarter give triangles 0 1 2 and 0 2
    // 3. This also holds past half a turn, where the outline is no longer convex.
    for (size_t i = 1; i + 1 < poly.size(); ++i)
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Image::Prepare(std::vector<Sprite::PictureRequest>& out) {
    RectTransform* rt = rectTransform();
    // A flat rectangle needs no picture.
    if (!sprite || !rt) return;
    UiRect r = FittedRect(rt->ScreenRect());
    if (r.w <= 0 || r.h <= 0) return;
    const SDL_FRect dst{r.x, r.y, r.w, r.h};
    // Filled images draw from the picture at the size of the whole rectangle.
    if (type == ImageType::Sliced)
        SpriteDraw::PrepareSliced(out, *sprite, dst, rt->ScreenScale());
    else
        SpriteDraw::Prepare(out, *sprite, dst);
}

void Image::Draw(SDL_Renderer* renderer) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    UiRect r = FittedRect(rt->ScreenRect());
    if (r.w <= 0 || r.h <= 0) return;
    Color c = DrawColor();
    if (c.a <= 0) return;
    // Must come before the sprite check below, since a filled image without a sprite still shows
    // only its filled part.
    if (type == ImageType::Filled) return DrawFilled(renderer, r);
    SDL_FRect dst{r.x, r.y, r.w, r.h};
    if (!sprite) {
        if (SoftwareCanvas* canvas = SoftwareCanvas::For(renderer)) return canvas->FillRect(dst, c);
        SDL_SetRenderDrawColor(renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_RenderFillRectF(renderer, &dst);
        return;
    }
    if (type == ImageType::Sliced)
        SpriteDraw::DrawSliced(renderer, *sprite, dst, c, rt->ScreenScale());
    else
        SpriteDraw::Draw(renderer, *sprite, dst, c);
}

} // namespace eng
