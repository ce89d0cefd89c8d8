/*
 * Checks TweenAnimation, a component that turns its fields into a tween on an object, by default
 * the one it sits on. The tests fill in the fields, drive the component through direct calls,
 * SendMessage or automatic play, and read the object's transform or sprite colour after a number
 * of frames. Slide builds the one-second linear move to x = 4 that several of them share, so 15
 * frames are worth 1 unit of x.
 */
#include <string>

#include "engine/core/LoadContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace eng;

namespace {
TweenAnimation* Slide(SceneObject* o, bool autoPlay) {
    auto* anim = o->AddComponent<TweenAnimation>();
    anim->animationType = TweenAnimation::Kind::LocalMove;
    anim->endValue = {4, 0, 0};
    anim->duration = 1;
    anim->ease = Ease::Linear;
    anim->autoPlay = autoPlay;
    // Keeps the tween after it reaches an end, so that it can still be played the other way,
    // rewound or restarted.
    anim->autoKill = false;
    return anim;
}
} // namespace

TEST_F(TweenTest, PlayBackwardFromHalfWayTakesHalfTheTime) {
    SceneObject* o = Make();
    TweenAnimation* anim = Slide(o, true);
    Frames(30);
    EXPECT_NEAR(o->transform().localPosition.x, 2.f, 1e-3f);
    anim->PlayBackwards();
    Frames(15);
    EXPECT_NEAR(o->transform().localPosition.x, 1.f, 1e-3f);
    // Fifteen frames are left to the start; the sixteenth makes sure rounding can't leave x just
    // short of 0. The 61 frames below have one to spare in the same way.
    Frames(16);
    EXPECT_EQ(o->transform().localPosition.x, 0.f);
    EXPECT_FALSE(anim->IsPlaying());
    anim->PlayForward();
    Frames(61);
    EXPECT_EQ(o->transform().localPosition.x, 4.f);
}

TEST_F(TweenTest, PausedAtStartUntilPlayedThenShowsAndHides) {
    // The notice box: built paused from its editor scale, shown forward, hidden backward.
    SceneObject* o = Make();
    o->transform().localScale = {0, 0, 0};
    auto* anim = o->AddComponent<TweenAnimation>();
    anim->animationType = TweenAnimation::Kind::Scale;
    anim->endValue = {1, 1, 1};
    anim->duration = 0.2f;
    anim->unscaled = true;
    anim->autoPlay = false;
    anim->autoKill = false;
    int completes = 0;
    anim->onComplete.Add(nullptr, [&] { ++completes; });
    Frames(30);
    EXPECT_EQ(o->transform().localScale, Vector3(0, 0, 0));
    // With scaled time stopped, the box can only open because the animation is marked unscaled.
    Time::setTimeScale(0);
    EXPECT_TRUE(o->SendMessage("PlayForward"));
    // 0.2 s is 12 frames, plus one to spare.
    Frames(13);
    EXPECT_EQ(o->transform().localScale, Vector3(1, 1, 1));
    EXPECT_EQ(completes, 1);
    o->SendMessage("PlayForward"); // already open: stays
    Frames(5);
    EXPECT_EQ(o->transform().localScale, Vector3(1, 1, 1));
    o->SendMessage("PlayBackwards");
    Frames(13);
    EXPECT_EQ(o->transform().localScale, Vector3(0, 0, 0));
}

TEST_F(TweenTest, AnimationOperations) {
    SceneObject* o = Make();
    TweenAnimation* anim = Slide(o, false);
    // Each row goes on from the state the row before left. PlayBackwards starts from the 4 that
    // Complete jumped to and is back at 2 after half a second, and the last Play does nothing
    // because Kill has already dropped the tween.
    struct Step {
        const char* op;
        int frames;
        float x;
        bool playing;
    } steps[] = {{"Play", 15, 1, true},          {"Pause", 15, 1, false},  {"Play", 15, 2, true},
                 {"Rewind", 10, 0, false},       {"Restart", 30, 2, true}, {"Complete", 1, 4, false},
                 {"PlayBackwards", 30, 2, true}, {"Kill", 30, 2, false},   {"Play", 30, 2, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.op);
        o->SendMessage(s.op);
        Frames(s.frames);
        EXPECT_NEAR(o->transform().localPosition.x, s.x, 1e-3f);
        EXPECT_EQ(anim->IsPlaying(), s.playing);
    }
    EXPECT_EQ(anim->tween(), nullptr);
}

TEST_F(TweenTest, AnimationFadesASpriteAndLoops) {
    SceneObject* o = Make();
    auto* sr = o->AddComponent<SpriteRenderer>();
    auto* anim = o->AddComponent<TweenAnimation>();
    anim->animationType = TweenAnimation::Kind::Fade;
    anim->endAlpha = 0;
    anim->duration = 0.5f;
    anim->loops = 2;
    anim->loopType = LoopType::Yoyo;
    // The first of the two passes ends here at alpha 0, and the yoyo pass brings it back to 1 by
    // frame 60. Only these end points are checked, so the default ease doesn't matter.
    Frames(30);
    EXPECT_NEAR(sr->color.a, 0.f, 1e-4f);
    Frames(31);
    EXPECT_EQ(sr->color.a, 1.f);
    EXPECT_EQ(anim->tween(), nullptr); // killed on completion
}

TEST_F(TweenTest, AnimationFieldsReadFromText) {
    const TypeInfo* type = TypeRegistry::Find("TweenAnimation");
    ASSERT_NE(type, nullptr);
    SceneObject* o = Make();
    auto* anim = o->AddComponent<TweenAnimation>();
    LoadContext ctx("test");
    struct Field {
        const char* name;
        const char* text;
    } fields[] = {{"animationType", "Scale"}, {"ease", "InOutSine"}, {"loopType", "Yoyo"}, {"loops", "-1"},
                  {"endValue", "2 3 1"},      {"duration", "0.5"},   {"autoPlay", "0"},    {"id", "pulse"}};
    for (const Field& f : fields) {
        // Values go in by field name and as text, enums by the name of their value; a failed
        // conversion is reported in ctx.errors.
        const FieldInfo* info = type->FindField(f.name);
        ASSERT_NE(info, nullptr) << f.name;
        info->set(*anim, f.text, ctx);
    }
    EXPECT_TRUE(ctx.errors.empty());
    EXPECT_EQ(anim->animationType, TweenAnimation::Kind::Scale);
    EXPECT_EQ(anim->ease, Ease::InOutSine);
    EXPECT_EQ(anim->loopType, LoopType::Yoyo);
    EXPECT_EQ(anim->loops, -1);
    EXPECT_EQ(anim->endValue, Vector3(2, 3, 1));
    EXPECT_FALSE(anim->autoPlay);
    // An unknown ease name must add exactly one error to the list, which was empty until now.
    type->FindField("ease")->set(*anim, "Wobbly", ctx);
    EXPECT_EQ(ctx.errors.size(), 1u);
    for (const char* op :
         {"PlayForward", "PlayBackwards", "Restart", "Rewind", "Pause", "Play", "Complete", "Kill"})
        EXPECT_NE(type->FindOperation(op), nullptr) << op;
}

TEST_F(TweenTest, DestroyedAnimationStopsItsTween) {
    SceneObject* o = Make();
    SceneObject* mover = Make("mover");
    auto* anim = Slide(mover, true);
    // The animation sits on mover but moves o, so destroying it has to stop a tween that works on
    // another object.
    anim->target = Ref<SceneObject>(o);
    Frames(15);
    Destroy(anim);
    // x is read after one more frame, so the check doesn't depend on whether Destroy acts at once
    // or during the next frame. The move would have about half a second left, enough for the 30
    // frames below to show it still running.
    Frames(1);
    float x = o->transform().localPosition.x;
    Frames(30);
    EXPECT_GT(x, 0.f);
    EXPECT_EQ(o->transform().localPosition.x, x);
}
