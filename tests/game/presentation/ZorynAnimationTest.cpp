/*
 * Checks the sprite animation of world objects: ZorynAnimation collects time as the world steps,
 * shows the current frame on its renderer and, on the last frame, can raise an event and destroy
 * its object or the parent. Make wires up a renderer and frames, and PhysicsStep moves the world
 * by exactly one fixed step, which makes the expected frame countable. Tests that read the
 * component beyond its last frame turn useDestroy off first.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "game/presentation/ZorynAnimation.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace {
// Counts the calls an editor event makes.
class CallCounter : public eng::Component {
public:
    // The counter sits on a separate listener object, so it can still be read after the animation
    // has been destroyed.
    int calls = 0;
    void Hit() { ++calls; }
};
// A binding names its component and operation as text, so both have to be registered under the
// strings the loop test uses.
const auto counterRegistration =
    eng::Register<CallCounter>("RenderTestCallCounter").Op("Hit", &CallCounter::Hit);

class ZorynAnimationTest : public RenderTestWorld {
protected:
    void SetUp() override {
        RenderTestWorld::SetUp();
        for (int i = 0; i < 4; ++i)
            frames.push_back(Box(10 + i, 10));
    }

    // The frame count may be at most the 4 sprites SetUp makes, as the range is copied without a
    // check. Without a parent the object stands alone.
    ZorynAnimation* Make(int frameCount, float speed, eng::SceneObject* parent = nullptr) {
        eng::SpriteRenderer* r = MakeSprite("effect", {0, 0, 0}, nullptr, parent);
        auto* a = r->gameObject().AddComponent<ZorynAnimation>();
        a->sr = r;
        a->sprites.assign(frames.begin(), frames.begin() + frameCount);
        a->speed = speed;
        return a;
    }
    // One frame of exactly one physics step.
    void PhysicsStep() { world().Step(eng::Time::kFixedDeltaTime); }

    std::vector<std::shared_ptr<eng::Sprite>> frames;
};
} // namespace

TEST_F(ZorynAnimationTest, MovesOnOnlyWhenTheCollectedTimePassesAFrameLength) {
    // At 25 frames per second a frame lasts exactly two physics steps of 0.02 s. Equal is
    // not enough, so each frame shows for two steps and moves on at the third.
    ZorynAnimation* a = Make(4, 25);
    a->useDestroy = false;
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
        PhysicsStep();
        shown.push_back(a->index);
        EXPECT_EQ(a->sr->sprite, frames[static_cast<size_t>(a->index)]);
    }
    // The time collected runs 0.02, 0.04, then 0.06, which passes 0.04 and leaves 0.02. Each later
    // frame starts with that 0.02, so it moves on at every second step from then on.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3}));
}

TEST_F(ZorynAnimationTest, AStepNeverSkipsAFrame) {
    ZorynAnimation* a = Make(4, 1000); // a frame is far shorter than a step
    a->useDestroy = false;
    // A step holds 20 frames' worth of time, yet moves one: the index runs 1, 2, 3, 0, 1, 2.
    for (int i = 1; i <= 6; ++i) {
        PhysicsStep();
        EXPECT_EQ(a->index, i % 4);
    }
}

TEST_F(ZorynAnimationTest, SingleFrameWithUseDestroyGoesInTheFirstStep) {
    ZorynAnimation* a = Make(1, 10);
    eng::Ref<eng::SceneObject> object(&a->gameObject());
    PhysicsStep();
    EXPECT_FALSE(object);
}

TEST_F(ZorynAnimationTest, LoopCountsStepsOnTheLastFrameAndRaisesTheEventEachStep) {
    struct Case {
        int loop;
        int stepsAlive; // steps on the last frame that leave it alive
    } cases[] = {{1, 0}, {3, 2}, {5, 4}};
    for (const Case& c : cases) {
        world().Clear();
        eng::SceneObject* listener = world().CreateObject("listener");
        auto* counter = listener->AddComponent<CallCounter>();
        // Two frames at 1 per second; the collected time is just short of the first frame's end.
        ZorynAnimation* a = Make(2, 1);
        a->loop = c.loop;
        // The first step brings this to 1.01 s, past the 1 s frame, so that same step already
        // lands on the last frame and counts.
        a->timer = 0.99f;
        eng::Binding b;
        b.target = listener;
        b.component = "RenderTestCallCounter";
        b.operation = "Hit";
        a->OnComepele.push_back(b);
        eng::Ref<eng::SceneObject> object(&a->gameObject());
        // With loop 3, the first step leaves 2 and the second leaves 1; the third, after this
        // loop, uses up the last one and destroys the object.
        for (int step = 1; step <= c.stepsAlive; ++step) {
            PhysicsStep();
            ASSERT_TRUE(object) << "loop " << c.loop << " step " << step;
            EXPECT_EQ(a->index, 1);
            EXPECT_EQ(a->loop, c.loop - step);
        }
        PhysicsStep();
        EXPECT_FALSE(object) << "loop " << c.loop;
        // The step that destroys the object raises the event as well, so loop 3 gives three calls.
        EXPECT_EQ(counter->calls, c.stepsAlive + 1) << "loop " << c.loop;
    }
}

TEST_F(ZorynAnimationTest, WithoutUseDestroyTheObjectStaysAndTheParentCanGo) {
    eng::SceneObject* holder = world().CreateObject("holder");
    // A single frame is also the last one, so each step reaches the ending.
    ZorynAnimation* a = Make(1, 10, holder);
    a->useDestroy = false;
    eng::Ref<eng::SceneObject> self(&a->gameObject());
    PhysicsStep();
    EXPECT_TRUE(self);
    // useDestroy is still off here, so this flag has to work by itself.
    a->useDeatroyParent = true;
    eng::Ref<eng::SceneObject> parent(holder);
    PhysicsStep();
    EXPECT_FALSE(parent);
    EXPECT_FALSE(self); // it went with its parent
}

TEST_F(ZorynAnimationTest, StopFreezesAndTimeScaleZeroPauses) {
    ZorynAnimation* a = Make(4, 1000);
    a->useDestroy = false;
    PhysicsStep();
    ASSERT_EQ(a->index, 1);
    a->Stop();
    PhysicsStep();
    PhysicsStep();
    EXPECT_EQ(a->index, 1);
    // Starting again carries on from frame 1 and does not go back to the first.
    a->OnStart();
    PhysicsStep();
    EXPECT_EQ(a->index, 2);
    eng::Time::setTimeScale(0);
    for (int i = 0; i < 5; ++i)
        PhysicsStep();
    // Each moving step adds 0.02 s and spends 0.001 s, so more than a frame's time is still
    // collected here. A paused clock has to hold the frame all the same.
    EXPECT_EQ(a->index, 2);
}

TEST_F(ZorynAnimationTest, PlayTakesTheGivenFramesAndDestroyThisIsImmediate) {
    ZorynAnimation* a = Make(2, 10);
    std::vector<std::shared_ptr<eng::Sprite>> others{frames[3], frames[2], frames[1]};
    // A frame at speed 10 lasts 0.1 s, so this much time makes Play move on at once, to index 1 of
    // the new set, which is frames[2].
    a->timer = 0.2f;
    a->Play(others, 10);
    EXPECT_EQ(a->sprites, others);
    EXPECT_EQ(a->index, 1);
    EXPECT_EQ(a->sr->sprite, frames[2]);
    eng::Ref<eng::SceneObject> object(&a->gameObject());
    a->DestroyThis();
    // No step runs: ending the frame is enough for the object to be gone.
    world().EndFrame();
    EXPECT_FALSE(object);
}
