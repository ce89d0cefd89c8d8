#pragma once

#include <SDL_rect.h>

#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Sprite.h"

struct SDL_Renderer;

namespace eng {

// The two ways a sprite reaches the screen: whole, stretched to a rectangle (turned and
// mirrored as asked), or in nine slices whose corners keep their size.
class SpriteDraw {
public:
    // `dst` in screen pixels; `angle` in degrees clockwise on screen about `centre`
    // (relative to dst; null: its middle).
    static bool Draw(SDL_Renderer* renderer, Sprite& sprite, const SDL_FRect& dst, Color color,
                     bool flipX = false, bool flipY = false, double angle = 0,
                     const SDL_FPoint* centre = nullptr);
    // Corners drawn at `pixelsPerSourcePixel` × the sprite's border; edges and middle stretch.
    // Falls back to Draw for a sprite without a border.
    static bool DrawSliced(SDL_Renderer* renderer, Sprite& sprite, const SDL_FRect& dst, Color color,
                           float pixelsPerSourcePixel = 1);
    // Only part of the sprite, as filled images show it: `src` in 0..1 of the sprite
    // (from its top left), drawn into `dst`.
    static bool DrawPart(SDL_Renderer* renderer, Sprite& sprite, const SDL_FRect& srcFraction,
                         const SDL_FRect& dst, Color color);

    // Asks for the picture the matching draw would use (Sprite::MakeAll makes them; pictures
    // made while a scene loads are not made again while it plays).
    static void Prepare(std::vector<Sprite::PictureRequest>& out, Sprite& sprite, const SDL_FRect& dst);
    static void PrepareSliced(std::vector<Sprite::PictureRequest>& out, Sprite& sprite, const SDL_FRect& dst,
                              float pixelsPerSourcePixel = 1);
};

} // namespace eng
