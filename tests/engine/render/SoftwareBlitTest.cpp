/*
 * Compares the engine's own software drawing with SDL's software renderer, pixel by pixel. The
 * fixture attaches a canvas to an SDL renderer that draws into a small surface; a test draws the
 * same thing by both routes, copies the surface after each and counts the pixels that differ. Both
 * routes queue their work, so each has to be flushed before the surface is read or the other one
 * draws. Further tests cover clipping, nine-slicing, drawing on several threads and a window's
 * surface. Whether the canvas is on and how many threads it uses are global settings, put back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/SpriteBitmap.h"
#include "engine/render/SpriteDraw.h"
#include "tests/engine/render/RenderTestWorld.h"

using eng::Color;
using eng::SoftwareCanvas;

namespace {
// A surface this small keeps the full comparison cheap, and the cases in the table use coordinates
// that cross its edges.
constexpr int kSize = 64;
// Opaque ARGB. The tests take a pixel that still has this value as not drawn on.
constexpr Uint32 kBackground = 0xff283c50;

// A 24 × 16 picture that shows every way a draw can go wrong: opaque edges at the top
// and left, see-through ones at the bottom and right, a hole, a half see-through stripe
// and colours that change along both axes (one sample off changes the pixel).
SDL_Surface* TestPicture() {
    // The caller owns the surface and has to free it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // The later rules win: the stripe at x 14..17 is half see-through even in the bottom
            // two rows, which are otherwise clear. The hole covers x and y 6..8.
            Uint32 a = 255;
            if (x >= s->w - 2 || y >= s->h - 2) a = 0;
            if (x >= 14 && x < 18) a = 128;
            if (x >= 6 && x < 9 && y >= 6 && y < 9) a = 0;
            // The largest values are 23 × 10 = 230 and 15 × 15 = 225, so both ramps fit in a byte.
            // Clear pixels keep their colour, so a sample that ignores alpha shows up.
            const Uint32 r = static_cast<Uint32>(x * 10), g = static_cast<Uint32>(y * 15), b = 128;
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = a << 24 | r << 16 | g << 8 | b;
        }
    return s;
}

// Turned sprites may differ from SDL's in a few pixels along their edges.
constexpr int kTurnedEdge = 8;

// One draw for both routes to make. The defaults describe the whole picture, untinted, unturned
// and matching everywhere. The table names fields with designated initialisers, which have to
// follow the order of declaration here, and the clip test fills the first three by position.
struct Case {
    const char* name;
    SDL_FRect dst;
    double angle = 0;
    bool pivot = false; // turn about `centre` rather than the middle
    SDL_FPoint centre{};
    bool flipX = false, flipY = false;
    Color color = Color::White();
    SDL_Rect src{0, 0, 24, 16};
    int maxDiffering = 0; // pixels off by more than the tolerance
};

// How the test lists name a case (else they print its bytes).
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

int Channel(Uint32 p, int shift) {
    return static_cast<int>(p >> shift & 0xff);
}
// Alpha is compared along with the colours, and one channel out of tolerance is enough to make the
// pixels differ.
bool Near(Uint32 a, Uint32 b, int tolerance) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
    return true;
}

// SDL's own software renderer and the canvas drawing into the same small surface.
class SoftwareBlitTest : public ::testing::Test {
protected:
    // The texture and the bitmap come from the same picture, so a difference in the results comes
    // from the drawing and not from the source. The renderer draws straight into target_, which is
    // how the tests can read its pixels.
    void SetUp() override {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SoftwareCanvas::Attach(renderer_, target_);
        picture_ = TestPicture();
        texture_ = SDL_CreateTextureFromSurface(renderer_, picture_);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        bitmap_ = eng::SpriteBitmap::FromSurface(picture_);
        ASSERT_NE(bitmap_, nullptr);
    }
    // The canvas is switched back on first because a test may have stopped while it was off. It is
    // detached while its renderer still exists, the texture goes before the renderer that made it,
    // and the surface is freed only after the renderer that draws into it.
    void TearDown() override {
        SoftwareCanvas::SetEnabled(true);
        SoftwareCanvas::Detach(renderer_);
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
        SDL_FreeSurface(picture_);
    }

    void Clear() { SDL_FillRect(target_, nullptr, kBackground); }
    // Copies the surface as one block: 64 pixels of 4 bytes fill a row exactly, so there is no
    // padding to skip. Being a copy, it outlasts the next Clear.
    std::vector<Uint32> Pixels() const {
        const auto* p = static_cast<const Uint32*>(target_->pixels);
        return {p, p + kSize * kSize};
    }
    // Rounds to the nearest step, so 0.5 becomes 127.5 and then 128. Values outside 0..1 are
    // clamped first, as the cast to a byte would wrap them.
    static Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

    // The reference picture. Tint and alpha are stored in the texture and outlast the draw, so
    // they are set again for each case.
    std::vector<Uint32> BySdl(const Case& c) {
        Clear();
        SDL_SetTextureColorMod(texture_, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
        SDL_SetTextureAlphaMod(texture_, Byte(c.color.a));
        if (c.angle == 0 && !c.flipX && !c.flipY) {
            SDL_RenderCopyF(renderer_, texture_, &c.src, &c.dst);
        } else {
            const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
            // A null centre makes SDL turn about the middle of the box.
            SDL_RenderCopyExF(renderer_, texture_, &c.src, &c.dst, c.angle, c.pivot ? &c.centre : nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        // SDL batches its draws; without the flush the surface could still show only the
        // background.
        SDL_RenderFlush(renderer_);
        return Pixels();
    }
    std::vector<Uint32> ByCanvas(const Case& c) {
        Clear();
        SoftwareCanvas* canvas = SoftwareCanvas::For(renderer_);
        // An ASSERT cannot be used in a function that returns a value. The empty result makes the
        // size check in the table test stop it before pixels are compared.
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return {};
        // Takes the same source, box, flips and angle as the SDL route, with the tint as floats
        // instead of bytes.
        canvas->DrawBitmap(bitmap_, c.src, c.dst, c.color, c.flipX, c.flipY, c.angle,
                           c.pivot ? &c.centre : nullptr);
        canvas->Flush();
        return Pixels();
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* picture_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::shared_ptr<const eng::SpriteBitmap> bitmap_;
};

// Cases without a turn keep maxDiffering at 0, so they have to match at each pixel within the
// tolerance, even when scaled, mirrored or clipped. Most turned ones are allowed kTurnedEdge
// pixels. The last few draw nothing, which checks that empty and off-screen boxes leave the
// surface alone.
const Case kCases[] = {
    {.name = "plain", .dst = {10, 12, 24, 16}},
    {.name = "scaled up", .dst = {5, 5, 48, 40}},
    {.name = "scaled down", .dst = {10, 10, 13, 9}},
    {.name = "fractional box", .dst = {10.6f, 12.4f, 24.3f, 16.7f}},
    {.name = "part of the picture", .dst = {10, 10, 30, 20}, .src = {2, 2, 10, 8}},
    {.name = "turned 30 about the middle", .dst = {20, 20, 24, 16}, .angle = 30, .maxDiffering = kTurnedEdge},
    {.name = "turned 90 about a pivot",
     .dst = {20, 20, 24, 16},
     .angle = 90,
     .pivot = true,
     .centre = {4, 14},
     .maxDiffering = kTurnedEdge},
    {.name = "turned 200 about a pivot",
     .dst = {30, 30, 24, 16},
     .angle = 200,
     .pivot = true,
     .centre = {12, 16},
     .maxDiffering = kTurnedEdge},
    {.name = "turned and scaled",
     .dst = {14, 14, 36, 30},
     .angle = -45,
     .pivot = true,
     .centre = {18, 5},
     .maxDiffering = kTurnedEdge},
    {.name = "mirrored x", .dst = {10, 12, 24, 16}, .flipX = true},
    {.name = "mirrored y", .dst = {10, 12, 24, 16}, .flipY = true},
    {.name = "mirrored both and turned",
     .dst = {20, 20, 24, 16},
     .angle = 30,
     .pivot = true,
     .centre = {6, 6},
     .flipX = true,
     .flipY = true,
     .maxDiffering = kTurnedEdge},
    {.name = "tinted", .dst = {10, 12, 24, 16}, .color = Color(1, 0.5f, 0.25f, 1)},
    {.name = "half alpha", .dst = {10, 12, 24, 16}, .color = Color(1, 1, 1, 0.5f)},
    {.name = "tinted, half alpha, turned",
     .dst = {20, 20, 24, 16},
     .angle = 60,
     .color = Color(0.2f, 1, 0.6f, 0.5f),
     .maxDiffering = kTurnedEdge},
    {.name = "clipped at the top left", .dst = {-8, -6, 24, 16}},
    {.name = "clipped at the bottom right", .dst = {52, 55, 24, 16}},
    {.name = "turned across the left edge",
     .dst = {-10, 40, 24, 16},
     .angle = 30,
     .maxDiffering = kTurnedEdge},
    {.name = "off screen", .dst = {100, 10, 24, 16}},
    {.name = "off screen, turned", .dst = {-60, -60, 24, 16}, .angle = 30},
    {.name = "zero width", .dst = {10, 10, 0, 16}},
    {.name = "zero height, turned", .dst = {10, 10, 24, 0}, .angle = 30},
};

class SoftwareBlitCases : public SoftwareBlitTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SoftwareBlitCases, MatchesSdlsSoftwareRenderer) {
    const Case& c = GetParam();
    const std::vector<Uint32> want = BySdl(c);
    const std::vector<Uint32> got = ByCanvas(c);
    ASSERT_EQ(got.size(), want.size());
    int drawn = 0, differing = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        // Counts a pixel that either route changed, so a stray pixel from just one of them fails
        // the cases that should draw nothing.
        drawn += want[i] != kBackground || got[i] != kBackground ? 1 : 0;
        differing += Near(got[i], want[i], 3) ? 0 : 1;
    }
    // Judged on the unturned box, which is enough for the cases in the table. For the one clipped
    // at the bottom right, 12 × 9 pixels remain on the surface; less the 9 of the hole that makes
    // 99, well above the 30 asked for.
    const bool visible = c.dst.w >= 1 && c.dst.h >= 1 && c.dst.x < kSize && c.dst.y < kSize &&
                         c.dst.x + c.dst.w > 0 && c.dst.y + c.dst.h > 0;
    if (visible)
        EXPECT_GT(drawn, 30) << c.name;
    else
        EXPECT_EQ(drawn, 0) << c.name;
    EXPECT_LE(differing, c.maxDiffering)
        << c.name << ": " << differing << " of " << drawn << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Table, SoftwareBlitCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "scaled up" becomes "scaled_up". Names in the table must stay
                             // distinct after this change.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(SoftwareBlitTest, FillsBlendLikeSdl) {
    // The fractional edges check that both routes round to the same pixels, as no differing pixel
    // is allowed. The box covers about 30.7 × 20.1 = 617 pixels, hence the lower bound of 500
    // below.
    const SDL_FRect box{5.5f, 7.2f, 30.7f, 20.1f};
    // One solid colour and one see-through, so both overwriting and blending are compared.
    for (Color colour : {Color(0.9f, 0.2f, 0.1f, 1), Color(0.1f, 0.8f, 0.4f, 0.35f)}) {
        Clear();
        SDL_SetRenderDrawColor(renderer_, Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(colour.a));
        SDL_RenderFillRectF(renderer_, &box);
        SDL_RenderFlush(renderer_);
        const std::vector<Uint32> want = Pixels();
        Clear();
        SoftwareCanvas::For(renderer_)->FillRect(box, colour);
        SoftwareCanvas::Flush(renderer_);
        const std::vector<Uint32> got = Pixels();
        int filled = 0, differing = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            filled += want[i] != kBackground ? 1 : 0;
            differing += Near(got[i], want[i], 2) ? 0 : 1;
        }
        EXPECT_GT(filled, 500);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(SoftwareBlitTest, KeepsTheOrderOfSdlsOwnDrawing) {
    // SDL's fill is queued before the sprite and its second fill after it: each shows
    // where the later one does not cover it.
    Clear();
    SDL_SetRenderDrawColor(renderer_, 255, 0, 0, 255);
    SDL_RenderFillRect(renderer_, nullptr);
    // SDL's red fill has not been flushed by the test. If it were still waiting after this draw,
    // it would later cover the green that is checked at x 4.
    SoftwareCanvas::For(renderer_)->FillRect({0, 0, 32, 64}, Color(0, 1, 0, 1));
    SoftwareCanvas::Flush(renderer_); // as every SDL draw in the engine does first
    SDL_SetRenderDrawColor(renderer_, 0, 0, 255, 255);
    const SDL_Rect right{16, 0, 48, 64};
    SDL_RenderFillRect(renderer_, &right);
    // Here SDL's queue is flushed by hand, because the surface is read directly and not through
    // SDL.
    SDL_RenderFlush(renderer_);
    const std::vector<Uint32> p = Pixels();
    EXPECT_EQ(p[10 * kSize + 4], 0xff00ff00u);  // the canvas over SDL's first fill
    EXPECT_EQ(p[10 * kSize + 40], 0xff0000ffu); // SDL's second fill over both
    // A second round on the canvas after SDL has drawn: it has to land on top again.
    SoftwareCanvas::For(renderer_)->FillRect({0, 0, 8, 8}, Color(1, 1, 1, 1));
    SoftwareCanvas::Flush(renderer_);
    EXPECT_EQ(Pixels()[2 * kSize + 2], 0xffffffffu);
}

TEST_F(SoftwareBlitTest, LeavesDrawingToSdlWhenTurnedOffOrScaled) {
    // For is the switch between the two routes: a null result tells the caller to draw through
    // SDL. A render scale other than 1 has the same effect as turning the canvas off, and the
    // canvas comes back once the scale is 1 again.
    EXPECT_NE(SoftwareCanvas::For(renderer_), nullptr);
    SoftwareCanvas::SetEnabled(false);
    EXPECT_EQ(SoftwareCanvas::For(renderer_), nullptr);
    SoftwareCanvas::SetEnabled(true);
    SDL_RenderSetScale(renderer_, 2, 2);
    EXPECT_EQ(SoftwareCanvas::For(renderer_), nullptr);
    SDL_RenderSetScale(renderer_, 1, 1);
    EXPECT_NE(SoftwareCanvas::For(renderer_), nullptr);
}

TEST_F(SoftwareBlitTest, HonoursTheRenderersClipRect) {
    const SDL_Rect clip{8, 8, 20, 20};
    SDL_RenderSetClipRect(renderer_, &clip);
    // The box is turned by 20 degrees and reaches well past the clip on all sides, so the clip has
    // to cut a turned draw too.
    Case c{"clipped", {0, 0, 48, 40}, 20};
    const std::vector<Uint32> want = BySdl(c);
    const std::vector<Uint32> got = ByCanvas(c);
    SDL_RenderSetClipRect(renderer_, nullptr);
    int outside = 0, differing = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool in = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
            // Checked apart from the comparison with SDL, so that not even the few edge pixels
            // allowed below may fall outside the clip.
            outside += !in && got[y * kSize + x] != kBackground ? 1 : 0;
            differing += Near(got[y * kSize + x], want[y * kSize + x], 3) ? 0 : 1;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_LE(differing, kTurnedEdge);
}

// A sprite through the engine's draw calls, once by SDL and once straight.
class SpriteDrawPathsTest : public SoftwareBlitTest {
protected:
    // Runs the same draw twice, first with the canvas off and then with it on. draw must return
    // true when it has drawn and must do the same thing both times. Each pass is flushed by its
    // own route before its pixels are copied.
    template <class DrawFn> void Compare(DrawFn draw, int maxDiffering) {
        SoftwareCanvas::SetEnabled(false);
        Clear();
        ASSERT_TRUE(draw());
        SDL_RenderFlush(renderer_);
        const std::vector<Uint32> want = Pixels();
        SoftwareCanvas::SetEnabled(true);
        Clear();
        ASSERT_TRUE(draw());
        SoftwareCanvas::Flush(renderer_);
        const std::vector<Uint32> got = Pixels();
        int drawn = 0, differing = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            drawn += want[i] != kBackground ? 1 : 0;
            differing += Near(got[i], want[i], 3) ? 0 : 1;
        }
        // Keeps two blank pictures from passing as equal.
        EXPECT_GT(drawn, 100);
        EXPECT_LE(differing, maxDiffering) << differing << " of " << drawn;
    }
};

TEST_F(SpriteDrawPathsTest, WholeTurnedAndSlicedSpritesLookTheSame) {
    // Rounded corners, a stroke and a see-through fill give the picture soft edges and partial
    // alpha, which both routes have to blend alike.
    auto panel = eng::Sprite::FromSvg(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\" data-border=\"6 6 6 6\">"
        "<rect x=\"1\" y=\"1\" width=\"28\" height=\"18\" rx=\"5\" fill=\"#d04010\" stroke=\"#fff\" "
        "stroke-width=\"2\" fill-opacity=\"0.7\"/></svg>");
    ASSERT_NE(panel, nullptr);
    const SDL_FPoint pivot{10, 30};
    // The whole sprite at its natural size of 30 × 20 has to match at each pixel within the
    // tolerance, and so do the sliced and the partial draw below.
    Compare([&] { return eng::SpriteDraw::Draw(renderer_, *panel, {8, 8, 30, 20}, Color::White()); }, 0);
    // Turned by 35 degrees and stretched to twice its height. This is the only one of the four
    // draws that may differ, by up to 60 pixels.
    Compare(
        [&] {
            return eng::SpriteDraw::Draw(renderer_, *panel, {14, 4, 30, 40}, Color(1, 1, 1, 0.6f), true,
                                         false, 35, &pivot);
        },
        60);
    Compare(
        [&] {
            return eng::SpriteDraw::DrawSliced(renderer_, *panel, {3, 5, 56, 50}, Color::White(), 1);
        },
        0);
    Compare(
        [&] {
            return eng::SpriteDraw::DrawPart(renderer_, *panel, {0, 0, 0.5f, 1}, {4, 4, 40, 40},
                                             Color::White());
        },
        0);
}

// At a fractional scale and position the nine slices still meet: no seam of background
// shows inside an opaque panel, on either path.
TEST_F(SpriteDrawPathsTest, SlicesMeetWithoutSeamsAtFractionalScales) {
    // The rectangle reaches one unit past the picture on each side, so its outer edges are not
    // softened. Background inside the drawn panel can then come only from a gap between slices.
    auto panel = eng::Sprite::FromSvg(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\" data-border=\"7 7 7 7\">"
        "<rect x=\"-1\" y=\"-1\" width=\"32\" height=\"22\" fill=\"#d04010\"/></svg>");
    ASSERT_NE(panel, nullptr);
    // Together with the scale of 0.75 this puts the inner edges between whole pixels: a border of
    // 7 becomes 5.25 px.
    const SDL_FRect box{3.4f, 5.6f, 51.3f, 40.7f};
    for (bool straight : {false, true}) {
        SCOPED_TRACE(straight ? "straight" : "by SDL");
        SoftwareCanvas::SetEnabled(straight);
        Clear();
        ASSERT_TRUE(eng::SpriteDraw::DrawSliced(renderer_, *panel, box, Color::White(), 0.75f));
        // Both flushes are made whichever route is in use, so the loop needs no case of its own
        // for each.
        SoftwareCanvas::Flush(renderer_);
        SDL_RenderFlush(renderer_);
        const std::vector<Uint32> p = Pixels();
        int holes = 0;
        // The box spans x 3.4..54.7 and y 5.6..46.3. The loop looks at x 4..53 and y 6..45, the
        // pixels that lie wholly inside it, so partly covered edges are not taken for holes.
        for (int y = 6; y < 46; ++y)
            for (int x = 4; x < 54; ++x)
                holes += p[static_cast<size_t>(y * kSize + x)] == kBackground ? 1 : 0;
        EXPECT_EQ(holes, 0);
    }
    SoftwareCanvas::SetEnabled(true);
}

// Bands on several threads give the single thread's picture, byte for byte, and so does
// a list handed to the threads in parts (two, or more parts than one stream takes).
TEST(SoftwareBlitBands, BandedEqualsOneThread) {
    constexpr int kW = 320, kH = 240;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    SoftwareCanvas::Attach(renderer, target);
    SDL_Surface* picture = TestPicture();
    std::shared_ptr<const eng::SpriteBitmap> bitmap = eng::SpriteBitmap::FromSurface(picture);
    // The thread count outlasts this test, so it is kept here and put back below.
    const int before = SoftwareCanvas::threads();
    // Every `handEvery` draws, what is queued is handed to the threads while the rest is queued.
    auto frame = [&](int threads, int handEvery = 0) {
        SoftwareCanvas::SetThreads(threads);
        SDL_FillRect(target, nullptr, kBackground);
        // The same seed gives each run the same 400 draws. Which numbers are taken depends on i
        // alone and not on the threads or the hand-over, so the runs stay in step.
        eng::Random::Seed(11);
        SoftwareCanvas* canvas = SoftwareCanvas::For(renderer);
        for (int i = 0; i < 400; ++i) {
            // Boxes may start up to 30 px outside the target and often cross band borders and the
            // edges.
            const SDL_FRect dst{eng::Random::Range(-30.0f, 330.0f), eng::Random::Range(-30.0f, 250.0f),
                                eng::Random::Range(8.0f, 90.0f), eng::Random::Range(8.0f, 70.0f)};
            const SDL_FPoint pivot{eng::Random::Range(0.0f, dst.w), eng::Random::Range(0.0f, dst.h)};
            // The alpha is mostly below 1, so overlapping draws give another result in another
            // order. A band that broke the order would show up in the comparison.
            const Color tint(eng::Random::Range(0.3f, 1.0f), 1, eng::Random::Range(0.3f, 1.0f),
                             eng::Random::Range(0.2f, 1.0f));
            const double angle = i % 3 == 0 ? 0 : eng::Random::Range(-180.0f, 180.0f);
            // With 200 the list is handed over once, at i = 200, which makes two parts. With 15 it
            // is handed over 26 times, and the final Flush takes the 27th part. The canvas is
            // fetched again after each hand-over before more is queued.
            if (handEvery > 0 && i > 0 && i % handEvery == 0) {
                canvas->Submit();
                canvas = SoftwareCanvas::For(renderer);
            }
            if (i % 17 == 0)
                canvas->FillRect(dst, tint);
            else
                canvas->DrawBitmap(bitmap, {0, 0, 24, 16}, dst, tint, i % 2 == 0, i % 5 == 0, angle, &pivot);
        }
        // Has to come before the pixels are read, as it completes the draws that the threads were
        // given.
        canvas->Flush();
        const auto* p = static_cast<const Uint32*>(target->pixels);
        return std::vector<Uint32>(p, p + kW * kH);
    };
    const std::vector<Uint32> one = frame(1);
    const std::vector<Uint32> four = frame(4);
    const std::vector<Uint32> seven = frame(7, 200);
    const std::vector<Uint32> three = frame(3, 15);
    SoftwareCanvas::SetThreads(before);
    // Compared without tolerance: threads and hand-overs may change how the work is split but not
    // a single byte.
    EXPECT_TRUE(one == four);
    EXPECT_TRUE(one == seven);
    EXPECT_TRUE(one == three);
    // At least half of the 76800 pixels must have been drawn on, so the equal pictures cannot be
    // empty ones.
    EXPECT_GT(std::count_if(one.begin(), one.end(), [](Uint32 v) { return v != kBackground; }), kW * kH / 2);
    SoftwareCanvas::Detach(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    SDL_FreeSurface(picture);
}
} // namespace

namespace {
// The windowed fallback may be SDL's software renderer too: it draws into the window's surface.
TEST(SoftwareBlitWindow, DrawsIntoASoftwareWindowsSurface) {
    // This test has no fixture, so it starts the video subsystem that a window needs and shuts it
    // down itself at the end.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("blit", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // There is no surface of the test's own to pass here, so the canvas is given the window.
    SoftwareCanvas::AttachWindow(renderer, window);
    SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
    SDL_RenderClear(renderer);
    SoftwareCanvas* canvas = SoftwareCanvas::For(renderer);
    ASSERT_NE(canvas, nullptr);
    // Covers the left half of the 64 px wide window, so the red of SDL's clear has to remain on
    // the right.
    canvas->FillRect({0, 0, 32, 48}, Color(0, 0, 1, 1));
    SoftwareCanvas::Flush(renderer);
    std::vector<Uint32> shot(64 * 48);
    // Read through SDL, since the test holds no pointer to the window's pixels. The pitch of 64 ×
    // 4 bytes packs the rows tightly in shot.
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot.data(), 64 * 4), 0);
    // The mask drops the alpha, as a window's surface need not store one.
    EXPECT_EQ(shot[10 * 64 + 5] & 0xffffff, 0x0000ffu);  // the canvas's fill
    EXPECT_EQ(shot[10 * 64 + 50] & 0xffffff, 0xff0000u); // SDL's clear beside it
    // Detached while the renderer is alive; after that For has no canvas to offer for it. The
    // renderer then goes before its window.
    SoftwareCanvas::Detach(renderer);
    EXPECT_EQ(SoftwareCanvas::For(renderer), nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
} // namespace
