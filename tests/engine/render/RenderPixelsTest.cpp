/*
 * Draws small scenes to a PNG and checks single pixels against colours worked out by hand. The
 * fixture opens a headless display, installs the renderer and makes a camera; a test then places
 * its sprites, calls Render once and samples the frame through At. With a view 3.6 units tall on
 * 360 px, a world point lands at x 320 + 100·x and y 180 − 100·y, which is where the sampled
 * coordinates come from. The third test also checks which rasterised textures count as opaque.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer2D.h"
#include "tests/engine/render/RenderTestWorld.h"

using eng::Color;
using eng::SpriteRenderer;

namespace {
struct Rgb {
    int r, g, b;
};

// Renders the world headless (640 × 360, 100 px per unit) and reads the frame back.
class RenderPixelsTest : public RenderTestWorld {
protected:
    // The base clears the world, so it has to run before the camera is made.
    void SetUp() override {
        RenderTestWorld::SetUp();
        ASSERT_TRUE(eng::Display::Open(true, 640, 360));
        eng::Renderer2D::Install();
        eng::Camera* cam = MakeCamera({0, 0, -10}, 1.8f, {0, 0});
        cam->backgroundColor = Color::FromBytes(26, 51, 77);
    }
    // Undoes SetUp in reverse order. shot_ is still null when a test stops before its frame has
    // been read back.
    void TearDown() override {
        if (shot_) SDL_FreeSurface(shot_);
        eng::Renderer2D::Uninstall();
        eng::Display::Close();
        RenderTestWorld::TearDown();
    }

    // Goes through a PNG file, so the checks see what the display really writes out. The name
    // keeps the tests' files apart in the shared temp folder.
    void Render(const std::string& name) {
        const std::string path = ::testing::TempDir() + name + ".png";
        eng::Display::RenderFrame(path);
        ASSERT_FALSE(eng::Display::LastScreenshotFailed());
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // At reads whole 32-bit pixels, so the picture is converted from whatever format it was
        // loaded in. The conversion makes a new surface, and the loaded one can go.
        shot_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(shot_, nullptr);
    }

    // The pitch counts bytes, so the row is found on a byte pointer before it is read as 32-bit
    // pixels. Render must have run, and x and y must lie inside the 640 × 360 frame.
    Rgb At(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(shot_->pixels) + y * shot_->pitch;
        uint32_t px = reinterpret_cast<const uint32_t*>(row)[x];
        uint8_t r, g, b, a;
        SDL_GetRGBA(px, shot_->format, &r, &g, &b, &a);
        return {r, g, b};
    }

    static std::shared_ptr<eng::Sprite> Art(const std::string& name) {
        return eng::Resources::Load<eng::Sprite>("Sprites/Test/" + name);
    }

    SDL_Surface* shot_ = nullptr;
};

// The tolerance applies to each channel on its own and leaves room for rounding in tinting and
// blending.
void ExpectColour(Rgb got, Rgb want, const char* what, int tolerance = 3) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}
} // namespace

TEST_F(RenderPixelsTest, DrawsSpritesWhereTheCameraPutsThem) {
    // Screen middle (320, 180); the view spans x -3.2..3.2 and y -1.8..1.8.
    SpriteRenderer* red = MakeSprite("red", {-2.5f, 1, 0}, Art("Square"));
    red->color = Color::Red();

    // Green is centred at screen x 260 and blue at 220, so they overlap around 240. Green is
    // created first and is on top only through its higher order.
    SpriteRenderer* green = MakeSprite("greenOnTop", {-0.6f, 1, 0}, Art("Square"));
    green->color = Color::Green();
    green->sortingOrder = 1;
    SpriteRenderer* blue = MakeSprite("blueBelow", {-1, 1, 0}, Art("Square"));
    blue->color = {0, 0, 1, 1};

    SpriteRenderer* flipped = MakeSprite("flipped", {1, -1.5f, 0}, Art("TwoTone"));
    flipped->flipX = true; // about its bottom-left pivot: now spans x -1..1

    // The root has no sprite and draws nothing itself; it lends its half alpha to the child, which
    // sits at the same place, screen (570, 80).
    SpriteRenderer* root = MakeSprite("root", {2.5f, 1, 0}, nullptr);
    root->groupRoot = true;
    root->color = {1, 1, 1, 0.5f};
    MakeSprite("halfSeen", {0, 0, 0}, Art("Square"), &root->gameObject());

    SpriteRenderer* panel = MakeSprite("panel", {2, -1.2f, 0}, Art("Panel"));
    panel->size = {2, 0.6f}; // 200 × 60 px, border 20 px

    Render("render_pixels");
    ExpectColour(At(3, 3), {26, 51, 77}, "background");
    ExpectColour(At(70, 80), {255, 0, 0}, "red square middle");
    ExpectColour(At(15, 80), {26, 51, 77}, "left of the red square");
    ExpectColour(At(190, 80), {0, 0, 255}, "blue where alone");
    ExpectColour(At(240, 80), {0, 255, 0}, "green over blue by order");
    // The pivot is at screen (420, 330), so the flipped picture covers x 220..420 and y 230..330.
    ExpectColour(At(260, 290), {0, 255, 0}, "flipped: green half on the left");
    ExpectColour(At(380, 290), {255, 0, 0}, "flipped: red half on the right");
    ExpectColour(At(260, 236), {0, 0, 255}, "blue strip stays on top");
    // White at half alpha over (26, 51, 77) ends halfway to 255: (140.5, 153, 166).
    ExpectColour(At(570, 80), {140, 153, 166}, "group root's alpha over the background", 4);
    // The panel is centred at (520, 300) and covers x 420..620, y 270..330. The samples lie 10 px
    // and 30 px in from the left, then 6 px down from the top.
    ExpectColour(At(430, 300), {32, 32, 32}, "panel's left border");
    ExpectColour(At(450, 300), {240, 192, 64}, "panel's middle starts after 20 px");
    ExpectColour(At(520, 276), {32, 32, 32}, "panel's top border");
    // The empty group root adds no draw, and the nine-sliced panel counts as one.
    EXPECT_EQ(eng::Renderer2D::LastDrawCount(), 6u);
}

TEST_F(RenderPixelsTest, TurnsAndMirrorsThroughTheTransform) {
    // A quarter turn about the bottom-left pivot stands TwoTone up: red below, green above.
    SpriteRenderer* turned = MakeSprite("turned", {-2, -1.5f, 0}, Art("TwoTone"));
    turned->transform().localEulerAngles.z = 90;
    // Negative x scale mirrors about the pivot: red now on the right.
    SpriteRenderer* mirrored = MakeSprite("mirrored", {2.5f, 0, 0}, Art("TwoTone"));
    mirrored->transform().localScale = {-1, 1, 1};

    Render("render_turns");
    // Turned about its pivot at screen (120, 330): spans x 20..120, y 130..330.
    ExpectColour(At(70, 300), {255, 0, 0}, "turned: red at the bottom");
    ExpectColour(At(70, 160), {0, 255, 0}, "turned: green at the top");
    ExpectColour(At(25, 240), {0, 0, 255}, "turned: strip on the left");
    ExpectColour(At(70, 100), {26, 51, 77}, "turned: nothing above");
    ExpectColour(At(170, 300), {26, 51, 77}, "turned: nothing right of the pivot");
    // Mirrored: spans screen x 370..570, y 80..180.
    ExpectColour(At(420, 150), {0, 255, 0}, "mirrored: green on the left");
    ExpectColour(At(520, 150), {255, 0, 0}, "mirrored: red on the right");
}

TEST_F(RenderPixelsTest, OpaquePicturesAreCopiedAndTranslucentTintsStillBlend) {
    SDL_Renderer* r = eng::Display::renderer();
    struct Case {
        const char* what;
        std::string svg;
        int w, h;
        bool opaque;
    };
    const std::string open = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"853\" height=\"480\">";
    const Case cases[] = {
        {"a full rectangle", open + "<rect width=\"853\" height=\"480\" fill=\"#336699\"/></svg>", 853, 480,
         true},
        // 853 source pixels over 1280: the last column is only half covered.
        {"a full rectangle scaled up", open + "<rect width=\"853\" height=\"480\" fill=\"#336699\"/></svg>",
         1280, 720, true},
        {"a disc with clear corners",
         open + "<circle cx=\"426\" cy=\"240\" r=\"240\" fill=\"#336699\"/></svg>", 853, 480, false},
        {"a see-through fill",
         open + "<rect width=\"853\" height=\"480\" fill=\"#336699\" opacity=\"0.9\"/></svg>", 853, 480,
         false},
    };
    for (const auto& c : cases) {
        auto sprite = eng::Sprite::FromSvg(c.svg, c.what);
        // The texture is made at the size asked for, and IsOpaque is asked about that very
        // texture, because scaling can leave a partly covered edge.
        SDL_Texture* tex = sprite->GetTexture(r, c.w, c.h);
        ASSERT_NE(tex, nullptr) << c.what;
        EXPECT_EQ(sprite->IsOpaque(tex), c.opaque) << c.what;
    }

    // One opaque picture drawn twice in a frame: half see-through, then solid.
    auto white = Box();
    // Both renderers share one sprite, so the way the first is blended must not carry over to the
    // second. They cover x 120..220 and 420..520.
    SpriteRenderer* faint = MakeSprite("faint", {-1.5f, 0, 0}, white);
    faint->color = Color(1, 1, 1, 0.5f);
    SpriteRenderer* solid = MakeSprite("solid", {1.5f, 0, 0}, white);
    solid->color = Color::Red();
    solid->sortingOrder = 1;
    Render("opaque_copy");
    ExpectColour(At(170, 180), {141, 153, 166}, "half white over the background blends");
    ExpectColour(At(470, 180), {255, 0, 0}, "the solid copy is the tint itself");
    ExpectColour(At(320, 180), {26, 51, 77}, "between them, the background");
}
