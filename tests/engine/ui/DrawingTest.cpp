/*
 * Draws real frames and judges the UI by the pixels that come back. The fixture opens a display
 * and installs the UI system; tests place images or labels under the root, render, and read either
 * one pixel or the whole 1280 by 720 picture. Changes to an image are seen after the next
 * RenderFrame, so each reading renders first. The label tests also use texture counts and measured
 * sizes, and skip themselves when no font is found. The last test needs no display, since it
 * checks the radial fill's outline as plain geometry.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/Display.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

using eng::Vector2;

namespace {
// Opaque and at full strength, so the background does not show through and a covered pixel reads
// exactly 0xff0000.
constexpr eng::Color kRedFill{1, 0, 0, 1};
} // namespace

class DrawingTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A fatal failure in SetUp keeps googletest from running the test body, so no test draws
        // without a renderer.
        ASSERT_TRUE(eng::Display::Open(true));
        eng::UiSystem::Install();
    }
    void TearDown() override {
        // Teardown runs from the users of the display down to the display: the UI system and its
        // objects, then the fonts, and the window last.
        eng::UiSystem::Uninstall();
        UiFixture::TearDown();
        eng::FontLibrary::CloseAll();
        eng::Display::Close();
    }
    // Draws a frame and reads one pixel as 0xRRGGBB.
    uint32_t PixelAt(Vector2 p) {
        eng::Display::RenderFrame();
        SDL_Rect r{static_cast<int>(p.x), static_cast<int>(p.y), 1, 1};
        uint32_t argb = 0;
        SDL_RenderReadPixels(eng::Display::renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
        // ARGB8888 keeps alpha in the top byte; it is dropped so that results compare with plain
        // colour values.
        return argb & 0xffffff;
    }
};

TEST_F(DrawingTest, FilledImagesShowTheirAmountFromTheOrigin) {
    struct Case {
        eng::FillMethod method;
        int origin;
        float amount;
        Vector2 filled, empty; // canvas positions relative to the image's centre (size 100)
    };
    // The image reaches from -50 to 50 with y up. Vertical from origin 0 at 0.3 therefore fills
    // -50 to -20, which holds -40 but not 0. Radial from origin 2 at 0.75 starts at the top and
    // runs clockwise, leaving just the top left quarter empty, where (-30, 20) lies.
    const Case cases[] = {
        {eng::FillMethod::Horizontal, 0, 0.5f, {-25, 0}, {25, 0}},
        {eng::FillMethod::Horizontal, 1, 0.5f, {25, 0}, {-25, 0}},
        {eng::FillMethod::Vertical, 0, 0.3f, {0, -40}, {0, 0}},
        {eng::FillMethod::Vertical, 1, 0.3f, {0, 40}, {0, 0}},
        // From the bottom, clockwise on screen: the left half first.
        {eng::FillMethod::Radial360, 0, 0.5f, {-25, 0}, {25, 0}},
        {eng::FillMethod::Radial360, 0, 0.25f, {-30, -20}, {-30, 20}},
        {eng::FillMethod::Radial360, 2, 0.75f, {30, 0}, {-30, 20}},
    };
    for (const auto& c : cases) {
        auto* img = eng::UiFactory::CreateImage(root, "Fill", {0, 0}, {100, 100}, nullptr, kRedFill);
        img->type = eng::ImageType::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        EXPECT_EQ(PixelAt(At(c.filled.x, c.filled.y)), 0xff0000u) << int(c.method) << " " << c.amount;
        EXPECT_NE(PixelAt(At(c.empty.x, c.empty.y)), 0xff0000u) << int(c.method) << " " << c.amount;
        // The same point must lose its red at amount 0, which shows that the colour came from the
        // fill.
        img->fillAmount = 0;
        EXPECT_NE(PixelAt(At(c.filled.x, c.filled.y)), 0xff0000u);
        eng::World::Get().Destroy(&img->gameObject());
        // The step carries out the Destroy, so the next case does not read red left by this image.
        eng::World::Get().Step(0.016f);
    }
}

// Radial fills go through the software canvas's queue; SDL's own triangles drew them
// before. Both pictures agree but for a few pixels along the wedge's edges.
TEST_F(DrawingTest, RadialFillsMatchSdlsTriangles) {
    // The gradient changes along the diagonal, so a sprite sampled with an offset or mirrored
    // shows up as wrong colours. A flat fill would hide that.
    auto gradient = eng::Sprite::FromSvg(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
        "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
        "<stop offset=\"0\" stop-color=\"#20c040\"/><stop offset=\"1\" stop-color=\"#f0a010\"/>"
        "</linearGradient></defs><rect width=\"40\" height=\"40\" fill=\"url(#g)\"/></svg>");
    ASSERT_NE(gradient, nullptr);
    struct Case {
        int origin;
        float amount;
        bool clockwise;
        bool sprite;
        eng::Color color;
        Vector2 size;
    };
    // Covers the four origins, both directions, wedges from a sliver to the full turn, see-through
    // tints and uneven sizes.
    const Case cases[] = {
        {0, 0.25f, true, false, kRedFill, {100, 100}},
        {1, 0.4f, false, false, {0.2f, 0.4f, 1, 0.6f}, {120, 80}},
        {2, 0.75f, true, true, eng::Color::White(), {96, 96}},
        {3, 0.6f, false, true, {1, 1, 1, 0.5f}, {90, 130}},
        {0, 0.93f, true, true, {0, 0, 0, 0.55f}, {101, 101}},
        {1, 0.05f, true, false, kRedFill, {100, 100}},
        {2, 1.0f, false, true, eng::Color::White(), {80, 80}},
    };
    auto screen = [] {
        eng::Display::RenderFrame();
        std::vector<uint32_t> pixels(1280 * 720);
        SDL_Rect all{0, 0, 1280, 720};
        SDL_RenderReadPixels(eng::Display::renderer(), &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             1280 * 4);
        return pixels;
    };
    // A grey backdrop makes dark fills countable: the black one at 0.55 alpha would leave a black
    // background unchanged, but takes this grey from 0.3 to about 0.135.
    auto* back =
        eng::UiFactory::CreateImage(root, "Back", {0, 0}, {1280, 720}, nullptr, {0.3f, 0.3f, 0.3f, 1});
    const std::vector<uint32_t> empty = screen();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << ", amount " << c.amount);
        // The fractional position puts the edges between pixels, where two rasterisers are
        // likeliest to round differently.
        auto* img = eng::UiFactory::CreateImage(root, "Fill", {10.5f, -3.3f}, c.size,
                                                c.sprite ? gradient : nullptr, c.color);
        img->type = eng::ImageType::Filled;
        img->fillMethod = eng::FillMethod::Radial360;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        img->fillClockwise = c.clockwise;
        // The same image is drawn twice, first by SDL as the reference and then through the
        // software canvas, which is left switched on for the next case.
        eng::SoftwareCanvas::SetEnabled(false);
        const std::vector<uint32_t> want = screen();
        eng::SoftwareCanvas::SetEnabled(true);
        const std::vector<uint32_t> got = screen();
        int drawn = 0, differing = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            drawn += want[i] != empty[i] ? 1 : 0;
            int worst = 0;
            // Compares blue, green and red separately. A gap of up to 3 steps out of 255 counts as
            // rounding, not as a difference.
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(int(want[i] >> shift & 0xff) - int(got[i] >> shift & 0xff)));
            differing += worst > 3 ? 1 : 0;
        }
        // The amount is of the turn, not of the area: a thin wedge off an edge covers less.
        EXPECT_GT(drawn, c.amount * c.size.x * c.size.y * 0.5f);
        // A few pixels along each ray from the middle.
        EXPECT_LE(differing, static_cast<int>(c.size.x + c.size.y) / 4) << differing << " of " << drawn;
        eng::World::Get().Destroy(&img->gameObject());
        eng::World::Get().Step(0.016f);
    }
    eng::World::Get().Destroy(&back->gameObject());
}

TEST_F(DrawingTest, LaterSiblingsDrawOnTop) {
    eng::UiFactory::CreateImage(root, "Under", {0, 0}, {100, 100}, nullptr, kRedFill);
    auto* over =
        eng::UiFactory::CreateImage(root, "Over", {30, 0}, {100, 100}, nullptr, eng::Color{0, 0, 1, 1});
    // The centre lies under both images, since the second spans -20 to 80 across, so the order
    // alone decides its colour.
    EXPECT_EQ(PixelAt(At(0, 0)), 0x0000ffu);
    over->gameObject().transform().SetAsFirstSibling();
    EXPECT_EQ(PixelAt(At(0, 0)), 0xff0000u);
}

TEST_F(DrawingTest, TextTextureIsKeptUntilSomethingChanges) {
    if (eng::FontLibrary::FontPath().empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    auto* text =
        eng::UiFactory::CreateText(root, "Label", {0, 0}, {600, 100}, "Hello <color=red>red</color>", 30);
    // The counter covers all labels, so the test works with the difference. It is read after the
    // label is made: the texture comes with the first frame, not with CreateText.
    int before = eng::Text::TexturesCreated();
    eng::Display::RenderFrame();
    eng::Display::RenderFrame();
    EXPECT_EQ(eng::Text::TexturesCreated(), before + 1);
    text->color.a = 0.5f; // fades keep the texture
    eng::Display::RenderFrame();
    EXPECT_EQ(eng::Text::TexturesCreated(), before + 1);
    text->text = "Changed";
    eng::Display::RenderFrame();
    EXPECT_EQ(eng::Text::TexturesCreated(), before + 2);
}

TEST_F(DrawingTest, TextWrapsAtTheRectangleWidth) {
    if (eng::FontLibrary::FontPath().empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    auto* text =
        eng::UiFactory::CreateText(root, "Label", {0, 0}, {2000, 100}, "one two three four five six", 30);
    // At 2000 units the text fits on one line, which makes this height the measure of a single
    // line.
    Vector2 wide = text->RenderedSize(eng::Display::renderer());
    text->rectTransform()->sizeDelta = {150, 100};
    Vector2 narrow = text->RenderedSize(eng::Display::renderer());
    EXPECT_LE(narrow.x, 150);
    // Two and a half times the single height means at least three lines, without relying on the
    // exact line spacing.
    EXPECT_GE(narrow.y, wide.y * 2.5f);
    text->wrap = false;
    // The rectangle is still 150 wide, so with wrapping off the measured size must not depend on
    // it.
    EXPECT_EQ(text->RenderedSize(eng::Display::renderer()), wide);
    // A red word draws red.
    text->text = "<color=red>XXXXXXXX</color>";
    // Large letters have strokes thick enough to contain fully covered pixels; smoothed edges
    // blend with the background and would not read as pure red.
    text->fontSize = 60;
    text->rectTransform()->sizeDelta = {600, 100};
    eng::Display::RenderFrame();
    SDL_Rect all{0, 0, 1280, 720};
    std::vector<uint32_t> pixels(1280 * 720);
    SDL_RenderReadPixels(eng::Display::renderer(), &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 1280 * 4);
    EXPECT_TRUE(
        std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xffffff) == 0xff0000; }));
}

TEST(RadialFillTest, PolygonFollowsTheSquaresEdge) {
    auto quarter = eng::Image::RadialFillPolygon(0.25f, 0, true);
    // Points are in a unit square with y down. A quarter from the bottom, clockwise on screen,
    // goes from the centre to the middle of the bottom edge, through the bottom left corner, and
    // ends at the middle of the left edge.
    const std::vector<Vector2> want{{0.5f, 0.5f}, {0.5f, 1}, {0, 1}, {0, 0.5f}};
    ASSERT_EQ(quarter.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(quarter[i].x, want[i].x, 1e-5f);
        EXPECT_NEAR(quarter[i].y, want[i].y, 1e-5f);
    }
    EXPECT_TRUE(eng::Image::RadialFillPolygon(0, 0, true).empty());
    EXPECT_EQ(eng::Image::RadialFillPolygon(1, 1, false).size(), 7u); // centre, start, four corners, end
}
