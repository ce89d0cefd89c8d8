#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/render/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

using eng::Vector2;

// A 2560x1440 picture drawn through a 1920x1080 frame: a button is hit where the window
// shows it.
class StretchedFrameTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::Canvas::SetScreenSizeOverride({}); // the display's frame
        ASSERT_TRUE(eng::Display::Open(true, 2560, 1440));
        eng::UiSystem::Install();
    }
    void TearDown() override {
        eng::UiSystem::Uninstall();
        UiFixture::TearDown();
        eng::FontLibrary::CloseAll();
        eng::Display::Close();
    }
};

TEST_F(StretchedFrameTest, AClickWhereTheWindowShowsAButtonPressesIt) {
    ASSERT_EQ(eng::Display::width(), 1920);
    ASSERT_EQ(eng::Display::height(), 1080);
    ASSERT_EQ(eng::Display::outputWidth(), 2560);
    // Down right, so that the same numbers taken as frame pixels would miss it.
    auto* img = eng::UiFactory::CreateImage(root, "Red", {400, -200}, {160, 100}, nullptr, {1, 0, 0, 1});
    int clicks = 0;
    img->gameObject().AddComponent<eng::Button>()->onClick.Add(this, [&] { ++clicks; });

    const std::string path = (std::filesystem::temp_directory_path() / "stretched_frame_test.png").string();
    eng::Display::RenderFrame(path);
    ASSERT_FALSE(eng::Display::LastScreenshotFailed());
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 2560); // the window's picture, not the frame
    EXPECT_EQ(shot->h, 1440);
    auto pixel = [&](int x, int y) {
        return static_cast<const uint32_t*>(shot->pixels)[y * shot->pitch / 4 + x] & 0xffffff;
    };
    // Where the window shows the button: its frame rectangle times 4/3.
    eng::UiRect r = img->rectTransform()->ScreenRect();
    const Vector2 shown{(r.x + r.w / 2) * 4 / 3, (r.y + r.h / 2) * 4 / 3};
    EXPECT_EQ(pixel(static_cast<int>(shown.x), static_cast<int>(shown.y)), 0xff0000u);
    EXPECT_NE(pixel(static_cast<int>(r.x + r.w / 2), static_cast<int>(r.y + r.h / 2)), 0xff0000u);
    SDL_FreeSurface(shot);

    auto click = [](Vector2 at) {
        eng::Input::BeginFrame();
        eng::Input::FeedPointer(eng::PointerChange::Kind::Down, eng::Input::kMousePointerId, at);
        eng::Input::FeedPointer(eng::PointerChange::Kind::Up, eng::Input::kMousePointerId, at);
        eng::EventSystem::Get().ProcessInput();
    };
    click(shown); // window pixels taken for frame pixels: off the button
    EXPECT_EQ(clicks, 0);
    click(eng::Display::WindowToFrame(shown));
    EXPECT_EQ(clicks, 1);
}
