/*
 * Checks the short-lived texts and icons that Tips puts over the world, and the notice box of
 * Dialogue, on the canvas that HudFixture sets up. A Tips call returns the object it made; the
 * tests run frames so that its tweens play, then read its transform. Tips remove themselves, so
 * they are held through eng::Ref, which turns false once the object is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/Dialogue.h"
#include "game/presentation/MainCamera.h"
#include "game/presentation/Tips.h"
#include "support/HudFixture.h"

namespace {

class TipsTest : public HudFixture {
protected:
    // One frame runs first, so the HUD and camera have been updated before a tip is placed.
    void SetUp() override {
        HudFixture::SetUp();
        Frames(1);
    }
};

TEST_F(TipsTest, ATipSitsOverItsWorldPointUnderTheUi) {
    eng::Ref<eng::SceneObject> tip(Tips::DrawText("12", {2.4f, 1.2f}, TweenType::ToTarget));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->parent(), world().Find("Canvas/UI"));
    EXPECT_EQ(tip->transform().GetSiblingIndex(), 0) << "beneath the other UI pieces";
    EXPECT_EQ(tip->GetComponent<eng::Text>()->text, "12");
    // 150 canvas units per world unit at the far size on 720 lines.
    EXPECT_NEAR(tip->transform().localPosition.x, 360, 0.01f);
    // The camera shows 2 x 2.4 = 4.8 units over 720 lines, or 150 per unit: 2.4 x 150 = 360 across
    // and 1.2 x 150 = 180 up.
    EXPECT_NEAR(tip->transform().localPosition.y, 180, 0.01f);
}

TEST_F(TipsTest, TipsMoveOnRealTimeAndLeaveAfterTheirLifetime) {
    struct Case {
        float timeScale;
    } cases[] = {{1}, {0.2f}, {0}};
    // The case at time scale 1 has to stay first, as it sets the rise the others are compared
    // with.
    float riseAtFull = 0;
    for (const auto& c : cases) {
        eng::Time::setTimeScale(c.timeScale);
        eng::Ref<eng::SceneObject> tip(Tips::DrawHeroCostHP("-5", {0, 0}, TweenType::ToUp));
        const float y0 = tip->transform().localPosition.y;
        Frames(30); // half a real second
        const float rise = tip->transform().localPosition.y - y0;
        if (c.timeScale == 1) riseAtFull = rise;
        EXPECT_GT(rise, 100) << "time scale " << c.timeScale;
        EXPECT_NEAR(rise, riseAtFull, 0.01f) << "time scale " << c.timeScale;
        // Together with the 30 frames above this makes 50/60 = 0.83 s of real time.
        Frames(20);
        EXPECT_FALSE(tip) << "gone 0.8 s after it was made at time scale " << c.timeScale;
    }
}

TEST_F(TipsTest, ScaleAndTargetMotions) {
    eng::Ref<eng::SceneObject> pop(Tips::DrawText("x", {0, 0}, TweenType::ToScale));
    EXPECT_FLOAT_EQ(pop->transform().localScale.x, 0);
    Frames(20);
    EXPECT_NEAR(pop->transform().localScale.x, 1.1f, 1e-4f);

    eng::SceneObject* button = world().Find("Canvas/UI/HeroBarBg/Portrait");
    // The icon becomes a child of its target, so a finished flight reads as local position zero
    // wherever the button sits.
    eng::Ref<eng::SceneObject> icon(
        Tips::DrawImage(nullptr, {3, -1}, TweenType::ToTarget, &button->transform()));
    EXPECT_EQ(icon->parent(), button);
    Frames(32);
    EXPECT_NEAR(icon->transform().localPosition.x, 0, 1e-3f);
    EXPECT_NEAR(icon->transform().localPosition.y, 0, 1e-3f);
    EXPECT_NEAR(icon->transform().localScale.x, 0.8f, 1e-3f);
}

TEST_F(TipsTest, TheNoticeKeepsTheLatestTextAndCloses) {
    Dialogue* box = Dialogue::share();
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->transform().localScale.x, 0);
    // The second text comes after 3 frames, 0.05 s into the first. Shown without a colour, it has
    // to return to white and not keep the red.
    box->Show(eng::Color::Red(), "Coins Shortage!");
    Frames(3);
    box->Show("Purchase Successful!");
    Frames(15);
    EXPECT_FLOAT_EQ(box->transform().localScale.x, 1);
    EXPECT_EQ(box->tips->text, "Purchase Successful!");
    EXPECT_EQ(box->tips->color, eng::Color::White());
    box->Hide();
    Frames(15);
    EXPECT_FLOAT_EQ(box->transform().localScale.x, 0);
}

} // namespace
