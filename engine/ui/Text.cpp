/*
 * Lays out a string, renders it into one cached picture and draws that picture line by line. Draw
 * calls RenderedSize, which compares a key of the inputs with the stored one and calls Rebuild
 * when they differ. Rebuild splits the text into styled pieces, wraps them into lines and keeps
 * the result as a texture, or as a bitmap for a software canvas. Alignment and overall alpha are
 * applied in Draw, so changing them needs no rebuild.
 */
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/LoadContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Display.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/SpriteBitmap.h"
#include "engine/ui/FontLibrary.h"

namespace eng {

namespace {
const auto anchorNames = RegisterEnum<TextAnchor>("TextAnchor")
                             .Value("UpperLeft", TextAnchor::UpperLeft)
                             .Value("UpperCenter", TextAnchor::UpperCenter)
                             .Value("UpperRight", TextAnchor::UpperRight)
                             .Value("MiddleLeft", TextAnchor::MiddleLeft)
                             .Value("MiddleCenter", TextAnchor::MiddleCenter)
                             .Value("MiddleRight", TextAnchor::MiddleRight)
                             .Value("LowerLeft", TextAnchor::LowerLeft)
                             .Value("LowerCenter", TextAnchor::LowerCenter)
                             .Value("LowerRight", TextAnchor::LowerRight);
const auto registration = Register<Text>("Text")
                              .Base<Graphic>()
                              .Field("text", &Text::text)
                              .Field("fontSize", &Text::fontSize)
                              .Field("alignment", &Text::alignment)
                              .Field("wrap", &Text::wrap)
                              .Field("richText", &Text::richText)
                              .Field("lineSpacing", &Text::lineSpacing)
                              .Op("SetText", &Text::SetText);

// Counts pictures built, bitmaps included; releasing one does not lower it.
int texturesCreated = 0;

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

struct Piece {
    std::string text;
    TTF_Font* font;
    SDL_Color color;
    int width;
};
// Metrics are the largest of the fonts on the line. A skip of 0 marks a line that no character
// reached, such as the one after a final newline, and it takes no height.
struct Line {
    std::vector<Piece> pieces;
    int width = 0, ascent = 0, descent = 0, skip = 0;
};

int Width(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}
} // namespace

Text::~Text() {
    ReleaseTexture();
}

int Text::TexturesCreated() {
    return texturesCreated;
}

void Text::ReleaseTexture() {
    // A renderer that has gone took its textures with it.
    if (texture_ && Display::renderer() == textureRenderer_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    bitmap_.reset();
    textureRenderer_ = nullptr;
    // A computed key is not empty, so clearing this one forces a rebuild at the next request.
    key_.clear();
}

std::string Text::CacheKey(float scale, float maxWidth) const {
    Color c = DrawColor();
    // The separator keeps digits at the end of the text apart from the font size. Width counts
    // only when wrapping, so resizing an unwrapped text keeps its picture.
    return text + '\x1f' + std::to_string(fontSize) + '/' + std::to_string(scale) + '/' +
           std::to_string(wrap ? maxWidth : -1) + '/' + std::to_string(Byte(c.r)) + ',' +
           std::to_string(Byte(c.g)) + ',' + std::to_string(Byte(c.b)) + '/' + (richText ? "r" : "p") +
           std::to_string(lineSpacing);
}

bool Text::Rebuild(SDL_Renderer* renderer, const std::string& key, float scale, float maxWidth) {
    ReleaseTexture();
    // Must follow ReleaseTexture, which clears key_; for the same reason the argument must not be
    // key_ itself. Storing it before the work means an empty or failed result is not retried while
    // the inputs stay the same.
    key_ = key;
    textureRenderer_ = renderer;
    lineWidths_.clear();
    lineHeights_.clear();
    texW_ = texH_ = 0;
    Color base = DrawColor();
    base.a = 1; // the alpha is applied when drawing, so fades keep the texture
    std::vector<TextRun> runs = richText ? RichText::Parse(text, base, fontSize)
                                         : std::vector<TextRun>{TextRun{text, base, false, fontSize}};
    std::vector<Line> lines(1);
    auto metrics = [](Line& l, TTF_Font* f) {
        l.ascent = std::max(l.ascent, TTF_FontAscent(f));
        l.descent = std::max(l.descent, -TTF_FontDescent(f));
        l.skip = std::max(l.skip, TTF_FontLineSkip(f));
    };
    for (const TextRun& run : runs) {
        // Glyphs are rendered at screen size: 24 units at scale 1.5 ask for a 36 pixel font.
        TTF_Font* font = FontLibrary::Get(static_cast<int>(std::lround(run.size * scale)));
        if (!font) return false;
        SDL_Color col{Byte(run.color.r), Byte(run.color.g), Byte(run.color.b), Byte(run.color.a)};
        size_t i = 0;
        while (i < run.text.size()) {
            Line& line = lines.back();
            // Measured before the newline test, so a blank line between two others gets the font's
            // height.
            metrics(line, font);
            char ch = run.text[i];
            if (ch == '\n') {
                lines.emplace_back();
                ++i;
                continue;
            }
            // A word, or a stretch of spaces.
            bool space = ch == ' ';
            size_t j = i;
            // Splitting at spaces and newlines cannot cut a UTF-8 sequence, whose later bytes are
            // all above 0x7f. A change of style also ends a piece.
            while (j < run.text.size() && run.text[j] != '\n' && (run.text[j] == ' ') == space)
                ++j;
            std::string word = run.text.substr(i, j - i);
            i = j;
            int w = Width(font, word);
            // For a limit of 100, a line of 50 plus a 10 wide space cannot take another 50, so the
            // line shrinks to 50 and the word starts a new one. A word wider than the limit stays
            // on a line that is still empty.
            if (wrap && !space && line.width > 0 && line.width + w > maxWidth) {
                // Spaces at the end of a broken line take no room.
                while (!line.pieces.empty() &&
                       line.pieces.back().text.find_first_not_of(' ') == std::string::npos) {
                    line.width -= line.pieces.back().width;
                    line.pieces.pop_back();
                }
                lines.emplace_back();
                metrics(lines.back(), font);
            }
            // Fetched again because emplace_back may have moved the lines and left `line`
            // dangling.
            Line& target = lines.back();
            // When wrapping, spaces are dropped at the start of every line but the first.
            if (space && target.pieces.empty() && lines.size() > 1 && wrap) continue;
            target.pieces.push_back({word, font, col, w});
            target.width += w;
        }
    }
    int total = 0, widest = 0;
    for (Line& l : lines) {
        if (l.skip == 0) continue;
        l.skip = static_cast<int>(std::lround(l.skip * lineSpacing));
        total += l.skip;
        widest = std::max(widest, l.width);
    }
    // Nothing visible counts as success, with no picture and a size of zero.
    if (widest <= 0 || total <= 0) return true;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, widest, total, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return false;
    SDL_FillRect(canvas, nullptr, 0);
    int y = 0;
    for (const Line& l : lines) {
        // Must skip the same lines as the sum above, or the rows would not fit the surface height.
        if (l.skip == 0) continue;
        // Each line is placed by alignment when drawn; inside the texture it starts left.
        int x = 0;
        for (const Piece& p : l.pieces) {
            if (p.text.find_first_not_of(' ') != std::string::npos) {
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), p.color)) {
                    // Copies the glyph pixels with their alpha, instead of blending them into the
                    // transparent canvas.
                    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                    // Puts fonts of different sizes on one baseline: with a line ascent of 30, a
                    // font of ascent 20 starts 10 pixels lower.
                    SDL_Rect dst{x, y + l.ascent - TTF_FontAscent(p.font), s->w, s->h};
                    SDL_BlitSurface(s, nullptr, canvas, &dst);
                    SDL_FreeSurface(s);
                }
            }
            x += p.width;
        }
        lineWidths_.push_back(l.width);
        lineHeights_.push_back(l.skip);
        y += l.skip;
    }
    // This choice must match the test in RenderedSize, or the picture would be rebuilt on every
    // call.
    if (SoftwareCanvas::For(renderer))
        bitmap_ = SpriteBitmap::FromSurface(canvas);
    else
        texture_ = SDL_CreateTextureFromSurface(renderer, canvas);
    SDL_FreeSurface(canvas);
    if (!texture_ && !bitmap_) return false;
    ++texturesCreated;
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    texW_ = widest;
    texH_ = total;
    return true;
}

Vector2 Text::RenderedSize(SDL_Renderer* renderer) {
    RectTransform* rt = rectTransform();
    if (!rt || !renderer) return {};
    float scale = rt->ScreenScale();
    UiRect r = rt->ScreenRect();
    std::string key = CacheKey(scale, r.w);
    // Drawn straight into a software target the picture is kept as pixels, else as a texture.
    const bool straight = SoftwareCanvas::For(renderer) != nullptr;
    const bool otherForm = straight ? texture_ != nullptr : bitmap_ != nullptr;
    // The renderer is compared too, because a texture belongs to the one that created it.
    if (key != key_ || textureRenderer_ != renderer || otherForm) Rebuild(renderer, key, scale, r.w);
    return {static_cast<float>(texW_), static_cast<float>(texH_)};
}

void Text::Draw(SDL_Renderer* renderer) {
    if (text.empty()) return;
    Color c = DrawColor();
    if (c.a <= 0) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    UiRect r = rt->ScreenRect();
    // Scaled away (a hidden page, a closed notice): nothing to show.
    if (r.w <= 0 || r.h <= 0) return;
    // Called for its effect: it refreshes the picture and the line sizes used below.
    RenderedSize(renderer);
    SoftwareCanvas* canvas = bitmap_ ? SoftwareCanvas::For(renderer) : nullptr;
    if (!texture_ && !canvas) return;
    // Relies on the enum running row by row, three to a row: value 5 gives column 2, row 1.
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float top = row == 0 ? r.y : row == 1 ? r.y + (r.h - texH_) / 2 : r.y + r.h - texH_;
    if (texture_) SDL_SetTextureAlphaMod(texture_, Byte(c.a));
    int y = 0;
    // One copy per line so that each line takes the alignment on its own.
    for (size_t i = 0; i < lineWidths_.size(); ++i) {
        float w = static_cast<float>(lineWidths_[i]);
        float left = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
        SDL_Rect src{0, y, lineWidths_[i], lineHeights_[i]};
        // Whole pixel positions keep the glyphs sharp. The top is rounded once and the integer y
        // added, so line gaps stay exact.
        SDL_FRect dst{std::round(left), std::round(top) + y, w, static_cast<float>(lineHeights_[i])};
        if (src.w > 0 && canvas)
            canvas->DrawBitmap(bitmap_, src, dst, {1, 1, 1, c.a});
        else if (src.w > 0)
            SDL_RenderCopyF(renderer, texture_, &src, &dst);
        // Advances for lines of zero width too, so blank lines keep their space.
        y += lineHeights_[i];
    }
}

} // namespace eng
