/*
 * Draws sprites either through a SoftwareCanvas, when one exists for the renderer, or by copying
 * an SDL texture. A draw turns the target size into whole pixels, asks the sprite for a bitmap or
 * texture of that size, and then paints it with the tint. Prepare and PrepareSliced work out the
 * same sizes as Draw and DrawSliced without painting, so the sizing rules must change in both
 * places or the pictures made ahead will not be the ones drawn. The draws return true when there
 * is nothing to show, and false when the sprite gives no picture or an SDL copy fails.
 */
#include "engine/render/SpriteDraw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/SoftwareCanvas.h"
#include "engine/render/SpriteBitmap.h"

namespace eng {
namespace {
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// SDL keeps the modulation on the texture, so it has to be set again before drawing, or the colour
// of the texture's last use would show.
void Tint(SDL_Texture* tex, Color c) {
    SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.a));
}

// At least 1, because a picture needs a pixel: 0.3 rounds to 0 and becomes 1, while 2.5 becomes 3.
int Pixels(float v) {
    return std::max(1, static_cast<int>(std::lround(v)));
}

} // namespace

bool SpriteDraw::Draw(SDL_Renderer* renderer, Sprite& sprite, const SDL_FRect& dst, Color color, bool flipX,
                      bool flipY, double angle, const SDL_FPoint* centre) {
    // Only a size of exactly zero ends here. A negative one goes on, and its absolute value
    // decides the picture's size.
    if (color.a <= 0 || dst.w == 0 || dst.h == 0) return true;
    if (SoftwareCanvas* canvas = SoftwareCanvas::For(renderer)) {
        auto bitmap = sprite.GetBitmap(renderer, Pixels(std::fabs(dst.w)), Pixels(std::fabs(dst.h)));
        if (!bitmap) return false;
        canvas->DrawBitmap(bitmap, {0, 0, bitmap->width(), bitmap->height()}, dst, color, flipX, flipY, angle,
                           centre);
        return true;
    }
    SDL_Texture* tex = sprite.GetTexture(renderer, Pixels(std::fabs(dst.w)), Pixels(std::fabs(dst.h)));
    if (!tex) return false;
    if (angle == 0 && !flipX && !flipY) {
        Tint(tex, color);
        // With full alpha and an opaque picture, blending would give the source colour unchanged,
        // so a plain copy looks the same without reading the target.
        const bool copy = color.a >= 1 && sprite.IsOpaque(tex);
        SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return SDL_RenderCopyF(renderer, tex, nullptr, &dst) == 0;
    }
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    Tint(tex, color);
    // Set explicitly, because an earlier unturned draw may have left this texture with blending
    // off.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return SDL_RenderCopyExF(renderer, tex, nullptr, &dst, angle, centre,
                             static_cast<SDL_RendererFlip>(flip)) == 0;
}

bool SpriteDraw::DrawSliced(SDL_Renderer* renderer, Sprite& sprite, const SDL_FRect& dst, Color color,
                            float pixelsPerSourcePixel) {
    const SpriteBorder& b = sprite.border;
    if (b.IsZero()) return Draw(renderer, sprite, dst, color);
    if (color.a <= 0) return true;
    // Rasterise at the sprite's natural size times the screen scale: the border is then
    // exactly the pixels the corners need.
    int tw = Pixels(sprite.width * pixelsPerSourcePixel), th = Pixels(sprite.height * pixelsPerSourcePixel);
    SoftwareCanvas* canvas = SoftwareCanvas::For(renderer);
    // From here exactly one of `bitmap` and `tex` can be set, and the later branches rely on that
    // to tell the two routes apart.
    std::shared_ptr<const SpriteBitmap> bitmap = canvas ? sprite.GetBitmap(renderer, tw, th) : nullptr;
    SDL_Texture* tex = canvas ? nullptr : sprite.GetTexture(renderer, tw, th);
    if (!tex && !bitmap) return false;
    int qw = 0, qh = 0;
    if (bitmap)
        qw = bitmap->width(), qh = bitmap->height();
    else
        SDL_QueryTexture(tex, nullptr, nullptr, &qw, &qh);
    // Measured from the picture received, not the size asked for, so the cuts stay right if the
    // two differ. A sprite 100 wide in a 200 pixel texture gives 2, and a left border of 10 is cut
    // at 20.
    float sx = qw / sprite.width, sy = qh / sprite.height; // texture pixels per source pixel
    if (tex) Tint(tex, color);
    // Source columns and rows (texture pixels), top-left origin.
    float srcX[4] = {0, b.left * sx, qw - b.right * sx, static_cast<float>(qw)};
    float srcY[4] = {0, b.top * sy, qh - b.bottom * sy, static_cast<float>(qh)};
    // Destination: corners at constant size, shrunk together when the box is too small.
    float l = b.left * pixelsPerSourcePixel, r = b.right * pixelsPerSourcePixel;
    float t = b.top * pixelsPerSourcePixel, bo = b.bottom * pixelsPerSourcePixel;
    // Borders of 20 and 20 in a box 30 wide give 0.75: both corners become 15 and the middle
    // column is left with no width. The test for a sum above zero keeps the division from having a
    // zero divisor.
    float fitX = (l + r) > dst.w && (l + r) > 0 ? dst.w / (l + r) : 1.0f;
    float fitY = (t + bo) > dst.h && (t + bo) > 0 ? dst.h / (t + bo) : 1.0f;
    l *= fitX, r *= fitX, t *= fitY, bo *= fitY;
    float dstX[4] = {dst.x, dst.x + l, dst.x + dst.w - r, dst.x + dst.w};
    float dstY[4] = {dst.y, dst.y + t, dst.y + dst.h - bo, dst.y + dst.h};
    // On whole pixels, so that neighbouring slices share their edge: at fractional scales
    // each box would be rounded on its own and leave a seam or an overlap between them.
    for (float* v : {dstX, dstY})
        for (int i = 0; i < 4; ++i)
            v[i] = std::round(v[i]);
    // A failed copy turns the result false but does not stop the rest: the copy stands left of the
    // `&&`, so it is made whatever happened before.
    bool ok = true;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SDL_Rect s{static_cast<int>(std::lround(srcX[col])), static_cast<int>(std::lround(srcY[row])), 0,
                       0};
            // The size is the difference of rounded edges, so neighbouring cells meet exactly.
            // Edges at 2.4 and 5.6 become 2 and 6, a width of 4, where rounding the width 3.2
            // would give 3.
            s.w = static_cast<int>(std::lround(srcX[col + 1])) - s.x;
            s.h = static_cast<int>(std::lround(srcY[row + 1])) - s.y;
            SDL_FRect d{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            // Cells are empty where the sprite has no border on that side or where the corners use
            // up the whole box.
            if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            if (bitmap)
                canvas->DrawBitmap(bitmap, s, d, color);
            else
                ok = SDL_RenderCopyF(renderer, tex, &s, &d) == 0 && ok;
        }
    return ok;
}

bool SpriteDraw::DrawPart(SDL_Renderer* renderer, Sprite& sprite, const SDL_FRect& srcFraction,
                          const SDL_FRect& dst, Color color) {
    // The fractions are divisors below, so they must be above zero. A `dst` 50 wide that shows 0.5
    // of the sprite asks for a picture 100 wide, whose half then lands about pixel for pixel.
    if (color.a <= 0 || srcFraction.w <= 0 || srcFraction.h <= 0) return true;
    // Rasterise the whole sprite at the size the full picture would have on screen.
    int fullW = Pixels(dst.w / srcFraction.w), fullH = Pixels(dst.h / srcFraction.h);
    SoftwareCanvas* canvas = SoftwareCanvas::For(renderer);
    std::shared_ptr<const SpriteBitmap> bitmap = canvas ? sprite.GetBitmap(renderer, fullW, fullH) : nullptr;
    SDL_Texture* tex = canvas ? nullptr : sprite.GetTexture(renderer, fullW, fullH);
    if (!tex && !bitmap) return false;
    int qw = 0, qh = 0;
    if (bitmap)
        qw = bitmap->width(), qh = bitmap->height();
    else
        SDL_QueryTexture(tex, nullptr, nullptr, &qw, &qh);
    // A thin sliver keeps at least one pixel: 0.01 of 20 pixels rounds to 0 and is raised to 1.
    SDL_Rect s{static_cast<int>(std::lround(srcFraction.x * qw)),
               static_cast<int>(std::lround(srcFraction.y * qh)),
               std::max(1, static_cast<int>(std::lround(srcFraction.w * qw))),
               std::max(1, static_cast<int>(std::lround(srcFraction.h * qh)))};
    if (bitmap) {
        canvas->DrawBitmap(bitmap, s, dst, color);
        return true;
    }
    Tint(tex, color);
    return SDL_RenderCopyF(renderer, tex, &s, &dst) == 0;
}

// Turning and mirroring do not affect the picture's size, so they are not asked for. The request
// holds a plain pointer, so the sprite must live until the list has been used.
void SpriteDraw::Prepare(std::vector<Sprite::PictureRequest>& out, Sprite& sprite, const SDL_FRect& dst) {
    if (dst.w == 0 || dst.h == 0) return;
    out.push_back({&sprite, Pixels(std::fabs(dst.w)), Pixels(std::fabs(dst.h))});
}

// With a border, the size depends on the sprite and the scale alone, so boxes of different sizes
// share one picture. `dst` counts only for a sprite without a border.
void SpriteDraw::PrepareSliced(std::vector<Sprite::PictureRequest>& out, Sprite& sprite, const SDL_FRect& dst,
                               float pixelsPerSourcePixel) {
    if (sprite.border.IsZero()) return Prepare(out, sprite, dst);
    out.push_back(
        {&sprite, Pixels(sprite.width * pixelsPerSourcePixel), Pixels(sprite.height * pixelsPerSourcePixel)});
}

} // namespace eng
