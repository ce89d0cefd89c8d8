#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Display.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBitmap.h"
#include "engine/render/SpriteCache.h"

namespace {

std::shared_ptr<eng::Sprite> Coin(int size = 40) {
    const std::string s = std::to_string(size);
    return eng::Sprite::FromSvg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" +
                                s + "\"><circle cx=\"" + std::to_string(size / 2.0) + "\" cy=\"" +
                                std::to_string(size / 2.0) + "\" r=\"" + std::to_string(size / 2.0) +
                                "\" fill=\"#e0b020\"/></svg>");
}

// A full-screen picture in the screen's proportions.
std::shared_ptr<eng::Sprite> Backdrop(const std::string& colour = "#3050a0") {
    return eng::Sprite::FromSvg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"90\">"
                                "<rect width=\"160\" height=\"90\" fill=\"" +
                                colour + "\"/><circle cx=\"80\" cy=\"45\" r=\"30\" fill=\"#f0e0a0\"/></svg>");
}

class SpriteCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
        cache().Clear();
        cache().SetBudget(eng::SpriteCache::kDefaultBudget);
    }
    void TearDown() override {
        cache().Clear();
        cache().SetBudget(eng::SpriteCache::kDefaultBudget);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }
    static eng::SpriteCache& cache() { return eng::SpriteCache::Get(); }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST(SpriteCacheSteps, SizesGoToTheNearestPowerOfTheRootOfTwo) {
    struct Case {
        int asked, step;
    } cases[] = {{0, 1},   {1, 1},   {2, 2},    {16, 16},   {17, 16},     {24, 23},     {40, 45},    {45, 45},
                 {60, 64}, {64, 64}, {100, 91}, {720, 724}, {1280, 1448}, {1440, 1448}, {2560, 2896}};
    for (const Case& c : cases)
        EXPECT_EQ(eng::SpriteCache::SizeStep(c.asked), c.step) << c.asked;
    // Steps are few: an animated size from 24 to 60 pixels lands on four of them.
    int last = 0, distinct = 0;
    for (int px = 24; px <= 60; ++px) {
        const int s = eng::SpriteCache::SizeStep(px);
        EXPECT_LE(std::abs(s - px) * 100, px * 20) << px; // stretched by under a fifth
        if (s != last) ++distinct, last = s;
    }
    EXPECT_EQ(distinct, 4);
}

TEST(SpriteCacheSteps, ThePicturesLongerSideStepsAndItsProportionsStay) {
    struct Case {
        int w, h;
        float naturalW, naturalH;
        int stepW, stepH;
    } cases[] = {
        {64, 64, 64, 64, 64, 64},     // as drawn
        {100, 50, 100, 50, 91, 46},   // the shorter side rounded up: the longer one sets the scale
        {200, 100, 100, 50, 181, 91}, //
        {120, 50, 100, 50, 91, 46},   // squeezed: at the smaller scale, stretched by the blitter
        {40, 64, 64, 64, 45, 45},     // a coin half turned
        {50, 100, 50, 100, 46, 91},   // taller than wide
        {853, 480, 853, 480, 724, 408},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        eng::SpriteCache::StepSize(c.w, c.h, c.naturalW, c.naturalH, w, h);
        EXPECT_EQ(w, c.stepW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.stepH) << c.w << "x" << c.h;
    }
}

TEST(SpriteCacheSteps, APictureAskedAtTheScreensSizeIsMadeAtIt) {
    struct Case {
        int w, h;
        float naturalW, naturalH;
        bool cover;
        int stepW, stepH;
    } cases[] = {
        {1280, 720, 1280, 720, true, 1280, 720}, // exactly the screen
        {1280, 720, 160, 90, true, 1280, 720},   // a small drawing blown up to it
        {1280, 720, 1448, 813, true, 1280, 719}, // proportions a little off: the shorter side follows
        {1280, 720, 100, 100, true, 720, 720},   // a square dimming layer stretched over it
        {1283, 720, 1448, 813, false, 0, 0},     // a street a little wider, zoomed by the camera
        {1000, 720, 1280, 720, false, 0, 0},     // narrower than the screen
        {1280, 720, 0, 0, false, 0, 0},          // a bitmap
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(eng::SpriteCache::CoverSize(c.w, c.h, c.naturalW, c.naturalH, 1280, 720, w, h), c.cover)
            << c.w << "x" << c.h;
        EXPECT_EQ(w, c.stepW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.stepH) << c.w << "x" << c.h;
    }
    int w = 0, h = 0;
    EXPECT_FALSE(eng::SpriteCache::CoverSize(1280, 720, 1280, 720, 0, 0, w, h)); // no screen
}

TEST_F(SpriteCacheTest, ABackdropIsMadeAtTheScreensSize) {
    auto backdrop = Backdrop();
    const int sw = eng::Display::width(), sh = eng::Display::height();
    auto bitmap = backdrop->GetBitmap(renderer_, sw, sh);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), sw);
    EXPECT_EQ(bitmap->height(), sh);
    // Half the screen is an ordinary picture, made at a size step.
    bitmap = backdrop->GetBitmap(renderer_, sw / 2, sh / 2);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), eng::SpriteCache::SizeStep(sw / 2));
}

TEST_F(SpriteCacheTest, AClosedScenesBackdropGoesBeforeTheNextOneIsMade) {
    auto oldBackdrop = Backdrop(), shared = Backdrop("#a03030"), newBackdrop = Backdrop("#30a030");
    auto icon = Coin();
    const int sw = eng::Display::width(), sh = eng::Display::height();
    oldBackdrop->GetBitmap(renderer_, sw, sh);
    shared->GetBitmap(renderer_, sw, sh);
    icon->GetBitmap(renderer_, 64, 64);
    cache().FrameDrawn();
    cache().SceneClosed();
    shared->GetBitmap(renderer_, sw, sh); // the new scene draws this one again: it stays
    EXPECT_EQ(cache().size(), 3u);
    const size_t before = cache().bytes();
    newBackdrop->GetBitmap(renderer_, sw, sh);
    // The old scene's own backdrop went before the new one was made; the icon waits for
    // the first frame, as before.
    EXPECT_EQ(cache().size(), 3u);
    EXPECT_EQ(cache().bytes(), before);
    cache().FrameDrawn();
    EXPECT_EQ(cache().size(), 2u);
    const uint64_t made = cache().rasterisations();
    shared->GetBitmap(renderer_, sw, sh);
    newBackdrop->GetBitmap(renderer_, sw, sh);
    EXPECT_EQ(cache().rasterisations(), made);
}

TEST_F(SpriteCacheTest, AnAnimatedSizeRasterisesOncePerStep) {
    auto coin = Coin();
    const uint64_t before = cache().rasterisations();
    for (int round = 0; round < 3; ++round)
        for (int px = 24; px <= 60; ++px) {
            auto bitmap = coin->GetBitmap(renderer_, px, px);
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(bitmap->width(), eng::SpriteCache::SizeStep(px));
            EXPECT_EQ(bitmap->height(), bitmap->width());
        }
    EXPECT_EQ(cache().rasterisations() - before, 4u);
    EXPECT_EQ(cache().size(), 4u);
    // A coin spinning on its upright axis: a square picture per step of its width, the
    // four above 23 pixels already kept.
    for (int px = 64; px >= 8; --px) {
        auto bitmap = coin->GetBitmap(renderer_, px, 64);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->height(), bitmap->width());
    }
    EXPECT_EQ(cache().rasterisations() - before, 4u + 3u);
}

TEST_F(SpriteCacheTest, OverTheBudgetTheLeastRecentlyUsedGo) {
    auto a = Coin(), b = Coin(), c = Coin();
    const auto bytesOf = [&](eng::Sprite& s) {
        const size_t was = cache().bytes();
        s.GetBitmap(renderer_, 64, 64);
        return cache().bytes() - was;
    };
    const size_t one = bytesOf(*a);
    ASSERT_GT(one, size_t{64 * 64 * 4 - 1});
    cache().FrameDrawn();
    bytesOf(*b);
    cache().FrameDrawn();
    cache().SetBudget(one * 2);
    // a is used again, so b is now the oldest and goes when c comes in.
    const uint64_t made = cache().rasterisations(), evicted = cache().evictions();
    a->GetBitmap(renderer_, 64, 64);
    EXPECT_EQ(cache().rasterisations(), made);
    cache().FrameDrawn();
    c->GetBitmap(renderer_, 64, 64);
    EXPECT_EQ(cache().size(), 2u);
    EXPECT_LE(cache().bytes(), one * 2);
    EXPECT_EQ(cache().evictions(), evicted + 1);
    a->GetBitmap(renderer_, 64, 64);
    EXPECT_EQ(cache().rasterisations(), made + 1); // c only
    b->GetBitmap(renderer_, 64, 64);
    EXPECT_EQ(cache().rasterisations(), made + 2); // b again
}

TEST_F(SpriteCacheTest, WhatOneFrameDrawsStaysEvenOverTheBudget) {
    auto a = Coin(), b = Coin(), c = Coin();
    cache().SetBudget(1);
    a->GetBitmap(renderer_, 64, 64);
    b->GetBitmap(renderer_, 64, 64);
    const uint64_t made = cache().rasterisations();
    a->GetBitmap(renderer_, 64, 64);
    b->GetBitmap(renderer_, 64, 64);
    EXPECT_EQ(cache().rasterisations(), made);
    EXPECT_EQ(cache().size(), 2u);
    cache().FrameDrawn();
    a->GetBitmap(renderer_, 64, 64); // the next frame draws a and c: b goes
    c->GetBitmap(renderer_, 64, 64);
    EXPECT_EQ(cache().size(), 2u);
    b->GetBitmap(renderer_, 64, 64);
    EXPECT_EQ(cache().rasterisations(), made + 2);
}

TEST_F(SpriteCacheTest, AClosedScenesPicturesGoAfterTheNextScenesFirstFrame) {
    auto shared = Coin(), oldOnly = Coin();
    shared->GetBitmap(renderer_, 64, 64);
    oldOnly->GetBitmap(renderer_, 32, 32);
    cache().FrameDrawn();
    cache().SceneClosed();
    EXPECT_EQ(cache().size(), 2u); // nothing goes before the new scene draws
    const uint64_t made = cache().rasterisations();
    shared->GetBitmap(renderer_, 64, 64);
    cache().FrameDrawn();
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_EQ(cache().rasterisations(), made);
    EXPECT_EQ(cache().sceneRasterisations(), 0u);
    oldOnly->GetBitmap(renderer_, 32, 32);
    EXPECT_EQ(cache().rasterisations(), made + 1);
    EXPECT_EQ(cache().sceneRasterisations(), 1u);
}

TEST_F(SpriteCacheTest, ASpriteGoingAwayTakesItsPicturesAlong) {
    auto coin = Coin();
    coin->GetBitmap(renderer_, 40, 40);
    coin->GetTexture(renderer_, 40, 40); // the other form of the same size, one entry
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_GT(cache().bytes(), size_t{2 * 45 * 45 * 4 - 1});
    coin.reset();
    EXPECT_EQ(cache().size(), 0u);
    EXPECT_EQ(cache().bytes(), 0u);
}

} // namespace
