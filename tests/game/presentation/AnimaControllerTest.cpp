#include <gtest/gtest.h>

#include "game/presentation/AnimaController.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace {
class AnimaControllerTest : public RenderTestWorld {
protected:
    void SetUp() override {
        RenderTestWorld::SetUp();
        for (int i = 0; i < 3; ++i)
            walk.push_back(Box(10 + i, 10));
        for (int i = 0; i < 2; ++i)
            idle.push_back(Box(20 + i, 10));
        renderer = MakeSprite("player", {0, 0, 0}, nullptr);
        player = renderer->gameObject().AddComponent<AnimaController>();
        player->sr = renderer;
        world().Step(0.25f); // Start runs; the frame time is now exactly 0.25 s
    }
    int ShownIndex(const std::vector<std::shared_ptr<eng::Sprite>>& set) const {
        for (size_t i = 0; i < set.size(); ++i)
            if (renderer->sprite == set[i]) return static_cast<int>(i);
        return -1;
    }

    std::vector<std::shared_ptr<eng::Sprite>> walk, idle;
    eng::SpriteRenderer* renderer = nullptr;
    AnimaController* player = nullptr;
};
} // namespace

TEST_F(AnimaControllerTest, ShowsTheFrameChosenBeforeTheAdvance) {
    // 2 frames per second with 0.25 s calls: the time passes 0.5 s on the third call, and
    // the new frame shows one call later.
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
        player->Play(walk, 2);
        shown.push_back(ShownIndex(walk));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1, 2, 2, 0}));
    EXPECT_FLOAT_EQ(player->timer, 0.5f);
}

TEST_F(AnimaControllerTest, ANewSetStartsAtItsFirstFrame) {
    for (int i = 0; i < 4; ++i)
        player->Play(walk, 2);
    ASSERT_EQ(player->index, 1);
    player->Play(idle, 2);
    EXPECT_EQ(ShownIndex(idle), 0);
    EXPECT_EQ(player->curSprites, idle);
    // The collected time had passed a frame, so the new set has already moved on.
    EXPECT_TRUE(player->EqualFrame(1));
    EXPECT_FALSE(player->EqualFrame(0));
    player->Play(idle, 2); // the same set carries on
    EXPECT_EQ(ShownIndex(idle), 1);
}

TEST_F(AnimaControllerTest, StopFreezesAndStartResumes) {
    player->Play(walk, 2);
    player->Stop();
    const float timer = player->timer;
    for (int i = 0; i < 4; ++i)
        player->Play(walk, 2);
    EXPECT_EQ(player->timer, timer);
    EXPECT_EQ(player->index, 0);
    player->Resume();
    player->Play(walk, 2);
    EXPECT_GT(player->timer, timer);

    // A stopped player resumes when it first becomes active.
    eng::SceneObject* o = world().CreateObject("late");
    o->SetActive(false);
    auto* late = o->AddComponent<AnimaController>();
    late->isStop = true;
    o->SetActive(true);
    world().Step(0.25f);
    EXPECT_FALSE(late->isStop);
}

TEST_F(AnimaControllerTest, WithoutARendererOnlyTheTimeCollects) {
    player->sr.reset();
    player->Play(walk, 2);
    player->Play(walk, 2);
    player->Play(walk, 2);
    EXPECT_FLOAT_EQ(player->timer, 0.75f);
    EXPECT_EQ(player->index, 0);
    EXPECT_EQ(renderer->sprite, nullptr);
}
