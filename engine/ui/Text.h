#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

struct SDL_Texture;

namespace eng {

class SpriteBitmap;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text in DejaVu Sans inside its object's rectangle, wrapped at its width, aligned,
// with the <color> and <size> tags. The laid-out picture is kept in one texture until
// the text, its style or its size on screen changes.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 24; // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1;

    Text() = default;
    ~Text() override;

    void SetText(const std::string& value) { text = value; }
    void Draw(SDL_Renderer* renderer) override;
    // Size of the laid-out text in screen pixels at the current scale (0 0 without a font).
    Vector2 RenderedSize(SDL_Renderer* renderer);
    // Textures made so far by all texts; tests use it to see the cache work.
    static int TexturesCreated();

private:
    bool Rebuild(SDL_Renderer* renderer, const std::string& key, float scale, float maxWidth);
    void ReleaseTexture();
    std::string CacheKey(float scale, float maxWidth) const;

    SDL_Texture* texture_ = nullptr;
    std::shared_ptr<const SpriteBitmap> bitmap_; // instead of the texture on a software target
    SDL_Renderer* textureRenderer_ = nullptr;
    std::string key_;
    int texW_ = 0, texH_ = 0;
    std::vector<int> lineWidths_;
    std::vector<int> lineHeights_;
};

} // namespace eng
