/*
 * Checks the frame animation of a UI image. The first test adds to the timer by hand and calls
 * Play, which gives it exact control of the time; the others step the world and let the component
 * collect its own. Make supplies the image and the frames for all of them.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/presentation/UIZorynAnimation.h"
#include "tests/engine/ui/UiFixture.h"

namespace {
// An SVG without shapes is enough, as only its size matters: Make gives the frames widths of 10,
// 20, 30, so the image's size tells which one is shown.
std::shared_ptr<eng::Sprite> Frame(int w) {
    return eng::Sprite::FromSvg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                                "\" height=\"20\"/>");
}
} // namespace

class UIZorynAnimationTest : public UiFixture {
protected:
    UIZorynAnimation* Make(int frames) {
        image = eng::UiFactory::CreateImage(root, "Anim", {0, 0}, {10, 10});
        auto* a = image->gameObject().AddComponent<UIZorynAnimation>();
        a->UIAniamtionImage = image;
        for (int i = 0; i < frames; ++i)
            a->sprites.push_back(Frame(10 * (i + 1)));
        return a;
    }
    eng::Image* image = nullptr;
};

TEST_F(UIZorynAnimationTest, AdvancesOnlyPastTheFrameTimeAndCarriesTheRest) {
    auto* a = Make(3);
    a->speed = 10;
    // Steps of 0.06 s against 0.1 s a frame: 0.06, 0.12 (advance, 0.02 left), 0.08, 0.14 (advance).
    const int expected[] = {0, 1, 1, 2};
    for (int want : expected) {
        a->timer += 0.06f; // a 0.06 s frame; deltaTime itself is 0 outside one
        a->Play(a->sprites, 10);
        EXPECT_EQ(a->index, want);
    }
    // Four times 0.06 is 0.24 s, less two frames of 0.1 s.
    EXPECT_NEAR(a->timer, 0.04f, 1e-5f);
    a->timer = 5; // a long step still moves one frame
    a->Play(a->sprites, 10);
    EXPECT_EQ(a->index, 0); // wrapped from 2
    EXPECT_EQ(image->sprite, a->sprites[0]);
    EXPECT_EQ(image->rectTransform()->sizeDelta, (eng::Vector2{10, 20})); // native size of the frame
}

TEST_F(UIZorynAnimationTest, FixedStepRunsWhileTheGameIsPaused) {
    auto* a = Make(3);
    // With this set, each frame counts as 0.02 s whatever Step is given. The 0.016 s passed below
    // would add up to only 0.096 s, too little to move on.
    a->isUpdate = true;
    eng::Time::setTimeScale(0);
    for (int i = 0; i < 6; ++i)
        eng::World::Get().Step(0.016f);
    eng::Time::setTimeScale(1);
    EXPECT_EQ(a->index, 1); // 6 x 0.02 = 0.12 s > 0.1 s
    a->isUpdate = false;
    // The timer goes back to zero too, or the time left from the first half would count towards
    // the second.
    a->index = 0;
    a->timer = 0;
    eng::Time::setTimeScale(0);
    for (int i = 0; i < 6; ++i)
        eng::World::Get().Step(0.016f);
    eng::Time::setTimeScale(1);
    EXPECT_EQ(a->index, 0);
}

TEST_F(UIZorynAnimationTest, DestroysItselfOnTheLastFrame) {
    auto* a = Make(1);
    a->useDestroy = true;
    eng::Ref<eng::SceneObject> obj(&a->gameObject());
    // With a single frame the first is also the last, so two steps are enough for the object to
    // go.
    eng::World::Get().Step(0.016f);
    eng::World::Get().Step(0.016f);
    EXPECT_FALSE(obj);
}
