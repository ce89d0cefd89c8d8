#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/render/SpriteCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class SpriteBitmap;

// Border of a nine-slice sprite, in source pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// A picture from an SVG (or PNG) file under the resources root. SVGs are rasterised at
// the size step nearest the size the screen asks for (SpriteCache keeps them, bounded by
// bytes) and stretched to the size drawn. The SVG root may carry
//   data-ppu="100"  data-pivot="0.5 0"  data-border="l b r t"
// (pixels per world unit, pivot as a fraction of the size from the bottom left,
// nine-slice border in source pixels).
class Sprite {
public:
    std::string path; // resource path, without extension
    float width = 0;  // natural size in source pixels
    float height = 0;
    float pixelsPerUnit = 100;
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border;

    ~Sprite();

    // Size in world units at its pixels per unit.
    Vector2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
    bool IsVector() const { return !svg_.empty(); }

    // A texture of about this many pixels (cached; an SVG is rasterised anew for a size
    // step not kept). Null when it cannot be made.
    SDL_Texture* GetTexture(SDL_Renderer* renderer, int pixelWidth, int pixelHeight);
    // The same picture as pixels for drawing straight into a software target (cached
    // with the textures, one copy per size: a size drawn this way makes no texture).
    std::shared_ptr<const SpriteBitmap> GetBitmap(SDL_Renderer* renderer, int pixelWidth, int pixelHeight);
    // Whether one of this sprite's textures has no see-through pixel: it is copied, not
    // blended, where its tint is opaque too.
    bool IsOpaque(const SDL_Texture* texture) const;
    // Frees every cached picture of this sprite.
    void ReleaseTextures();

    // A picture wanted at about this many pixels.
    struct PictureRequest {
        Sprite* sprite = nullptr;
        int w = 0, h = 0;
    };
    // Makes every picture asked for that the cache does not hold yet (as bitmaps for the
    // software canvas or as textures), rasterising them on a few threads.
    static void MakeAll(SDL_Renderer* renderer, const std::vector<PictureRequest>& requests, bool bitmap);

    // Has a big picture of this SVG, at the size step of this size, made on the picture
    // store's thread and kept on disk, so that its first draw reads it instead of making
    // it. False when there is nothing to make: a bitmap, a small picture, or one kept or
    // queued already.
    bool MakeAhead(int pixelWidth, int pixelHeight);

    static std::shared_ptr<Sprite> LoadResource(const std::string& path);
    static std::vector<std::string> ResourceExtensions() { return {".svg", ".png"}; }
    // From SVG text, for generated sprites and tests.
    static std::shared_ptr<Sprite> FromSvg(std::string svg, std::string name = {});
    // Frees every cached picture (the renderer is going away).
    static void ReleaseAllTextures();

private:
    SDL_Surface* Rasterise(int w, int h) const;
    // Thread-safe: touches nothing but the text.
    static SDL_Surface* RasteriseSvg(std::string_view svg, int w, int h);
    // The cache entry for the size step of this size, made when missing.
    // `made`: the picture already rasterised at this size's step (taken over).
    // `kept`: that picture was read from the disk's store, not rasterised.
    SpriteCache::Entry* Entry(SDL_Renderer* renderer, int pixelWidth, int pixelHeight, bool bitmap,
                              SDL_Surface* made = nullptr, bool kept = false);
    // The picture of this size from the disk's store (big ones only), or null.
    SDL_Surface* ReadKept(int w, int h) const;
    // The name its pictures are kept under on disk: its file, or its SVG text when it has none.
    std::string_view KeptName() const {
        return path.empty() ? std::string_view(svg_) : std::string_view(path);
    }
    // The size a picture asked at this size is made at; true for a backdrop made at the
    // size of the screen it covers.
    bool StepOf(int pixelWidth, int pixelHeight, int& w, int& h) const;
    bool ReadSvgAttributes();

    std::string svg_;                // vector source
    std::vector<unsigned char> png_; // bitmap source
    // The texture handed out last, for IsOpaque just after.
    const SDL_Texture* lastTexture_ = nullptr;
    bool lastOpaque_ = false;
};

} // namespace eng
