#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/SceneManager.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer2D.h"
#include "game/presentation/SlicedShaderProvide.h"
#include "game/presentation/ZorynAnimation.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace {
class ShowcaseSceneTest : public RenderTestWorld {
protected:
    void TearDown() override {
        eng::Renderer2D::Uninstall();
        eng::Display::Close();
        RenderTestWorld::TearDown();
    }
};
} // namespace

// The scene loads from its document, animates and draws; the PNG is kept for a look.
TEST_F(ShowcaseSceneTest, LoadsAnimatesAndDraws) {
    ASSERT_TRUE(eng::SceneManager::LoadBuildList());
    const eng::SceneInfo* info = eng::SceneManager::FindScene("RenderShowcase");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->id, -1);
    ASSERT_TRUE(eng::Display::Open(true));
    eng::Renderer2D::Install();
    ASSERT_TRUE(eng::SceneManager::LoadNow(*info));
    for (int i = 0; i < 4; ++i)
        world().Step(0.02f);

    eng::SceneObject* spark = world().Find("Spark");
    ASSERT_NE(spark, nullptr);
    auto* anim = spark->GetComponent<ZorynAnimation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->sprites.size(), 3u);
    EXPECT_EQ(anim->sr.get(), spark->GetComponent<eng::SpriteRenderer>());
    EXPECT_EQ(anim->index, 0); // 0.08 s of a first frame lasting 0.1 s
    for (int i = 0; i < 3; ++i)
        world().Step(0.02f);
    EXPECT_EQ(anim->index, 1);
    EXPECT_EQ(anim->sr->sprite, anim->sprites[1]);

    auto* bar = world().Find("Bar")->GetComponent<SlicedShaderProvide>();
    ASSERT_TRUE(bar->_d_material);
    EXPECT_FLOAT_EQ(bar->_d_material->GetFloat("_sx"), 3);

    const std::string path = ::testing::TempDir() + "render_showcase.png";
    eng::Display::RenderFrame(path);
    ASSERT_FALSE(eng::Display::LastScreenshotFailed());
    EXPECT_EQ(eng::Renderer2D::LastDrawCount(), 9u);

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    auto at = [shot](int x, int y) {
        uint32_t px =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch)[x];
        uint8_t r, g, b;
        SDL_GetRGB(px, shot->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    // 150 px per unit. Sky at the top, street at the bottom.
    EXPECT_EQ(at(40, 20), (std::array<int, 3>{115, 153, 204}));
    EXPECT_EQ(at(640, 700), (std::array<int, 3>{89, 77, 71}));
    // The bar spans x 130..400, y 225..315 with 30 px borders: its middle is yellow 45 px
    // in from the left end, where plain scaling would still show the 90 px dark border.
    EXPECT_EQ(at(175, 270), (std::array<int, 3>{240, 192, 64}));
    EXPECT_EQ(at(145, 270), (std::array<int, 3>{32, 32, 32}));
    SDL_FreeSurface(shot);
}
