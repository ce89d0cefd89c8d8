#include <gtest/gtest.h>

#include "engine/render/FrameScale.h"

using eng::FrameScale;
using eng::Vector2;

TEST(FrameScale, WindowsUpToTheCapDrawAtTheirOwnSizeBiggerOnesAtTheCapsPixelCount) {
    struct Case {
        int windowW, windowH, capW, capH;
        int frameW, frameH;
    };
    const Case cases[] = {
        {1280, 720, 1920, 1080, 1280, 720},   // today's default: untouched
        {1920, 1080, 1920, 1080, 1920, 1080}, // at the cap
        {1560, 720, 1920, 1080, 1560, 720},   // a phone, under the cap
        {2560, 1440, 1920, 1080, 1920, 1080}, // 16:9 lands on the cap exactly
        {3840, 2160, 1920, 1080, 1920, 1080}, {2560, 1600, 1920, 1080, 1821, 1138}, // 16:10 keeps its shape
        {3440, 1440, 1920, 1080, 2226, 931}, // ultra-wide: wider than the cap, as many pixels
        {1440, 3200, 1920, 1080, 966, 2146}, // a tall phone
        {2560, 1440, 0, 0, 2560, 1440},      // no cap
        {2560, 1440, 1280, 720, 1280, 720},
    };
    for (const auto& c : cases) {
        FrameScale f(c.windowW, c.windowH, c.capW, c.capH);
        EXPECT_EQ(f.frameWidth(), c.frameW) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(f.frameHeight(), c.frameH) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(f.scaled(), c.frameW != c.windowW) << c.windowW << "x" << c.windowH;
        if (c.capW > 0) {
            EXPECT_LE(int64_t{f.frameWidth()} * f.frameHeight(), int64_t{c.capW} * c.capH);
        }
        // The shape holds to within a pixel each way.
        EXPECT_NEAR(double(f.frameWidth()) * c.windowH, double(f.frameHeight()) * c.windowW,
                    c.windowW + c.windowH);
    }
}

TEST(FrameScale, PointsMapFromWindowUnitsToFramePixelsAndBack) {
    struct Case {
        int windowW, windowH, unitsW, unitsH; // units: what SDL reports pointers in
        Vector2 window, frame;
    };
    const Case cases[] = {
        {1280, 720, 1280, 720, {640, 360}, {640, 360}},
        {2560, 1440, 2560, 1440, {2560, 1440}, {1920, 1080}},
        {2560, 1440, 2560, 1440, {400, 1200}, {300, 900}},
        {2560, 1440, 1280, 720, {200, 600}, {300, 900}}, // a high-density screen: 2 pixels a unit
        {3440, 1440, 3440, 1440, {1720, 720}, {1113, 465.5f}},
    };
    for (const auto& c : cases) {
        FrameScale f(c.windowW, c.windowH);
        Vector2 at = f.WindowToFrame(c.window, c.unitsW, c.unitsH);
        EXPECT_NEAR(at.x, c.frame.x, 0.01f) << c.windowW << "x" << c.windowH;
        EXPECT_NEAR(at.y, c.frame.y, 0.01f) << c.windowW << "x" << c.windowH;
        Vector2 back = f.FrameToWindow(at, c.unitsW, c.unitsH);
        EXPECT_NEAR(back.x, c.window.x, 0.01f);
        EXPECT_NEAR(back.y, c.window.y, 0.01f);
    }
}
