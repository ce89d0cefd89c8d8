/*
 * Checks how a Sequence places tweens, gaps and callbacks on one timeline and plays them as frames
 * go by. Each test builds a sequence over an object or a plain float, advances time with Frames,
 * then reads what the tweens wrote. Timeline gives the first two tests the same sequence, run at
 * 60 frames a second in one and crossed in a single step in the other.
 */
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace eng;

namespace {
// A timeline of three moves with a gap, a joined scale and two callbacks.
struct Timeline {
    SceneObject* o;
    std::shared_ptr<Sequence> seq;
    std::vector<std::string> log;

    // The callbacks capture this, so a Timeline must stay at one address and outlive the playing
    // of its sequence.
    explicit Timeline(SceneObject* obj) : o(obj) {
        seq = Tweens::NewSequence();
        Transform& t = o->transform();
        seq->Append(
            Tweens::LocalMoveX(t, 1, 1)->SetEase(Ease::Linear).OnComplete([this] { log.push_back("x"); }));
        seq->AppendInterval(0.5f);
        seq->Append(Tweens::LocalMoveY(t, 2, 1)->SetEase(Ease::Linear));
        // Join starts the scale together with the move appended last, at 1.5 s, so it ends at 2 s
        // and adds nothing to the length.
        seq->Join(Tweens::Scale(t, 3, 0.5f)->SetEase(Ease::Linear));
        seq->InsertCallback(0.75f, [this] { log.push_back("cb"); });
        seq->AppendCallback([this] { log.push_back("end"); });
        seq->OnComplete([this] { log.push_back("done"); });
    }
};
} // namespace

TEST_F(TweenTest, SequenceLaysTweensOutInTime) {
    SceneObject* o = Make();
    Timeline tl(o);
    EXPECT_FLOAT_EQ(tl.seq->Duration(), 2.5f);
    const Transform& t = o->transform();
    // Frame 105 is 1.75 s: the y move is a quarter done, 0.5 of 2, and the scale half done, 1 + 2
    // * 0.5 = 2.
    struct Check {
        int frames; // cumulative, at 60 per second
        float x, y, scale;
        size_t logged;
    } checks[] = {{30, 0.5f, 0, 1, 0},  {45, 0.75f, 0, 1, 1}, {60, 1, 0, 1, 2},  {90, 1, 0, 1, 2},
                  {105, 1, 0.5f, 2, 2}, {120, 1, 1, 3, 2},    {150, 1, 2, 3, 4}, {200, 1, 2, 3, 4}};
    int at = 0;
    for (const Check& c : checks) {
        Frames(c.frames - at);
        at = c.frames;
        SCOPED_TRACE(at);
        EXPECT_NEAR(t.localPosition.x, c.x, 1e-3f);
        EXPECT_NEAR(t.localPosition.y, c.y, 1e-3f);
        EXPECT_NEAR(t.localScale.x, c.scale, 1e-3f);
        EXPECT_EQ(tl.log.size(), c.logged);
    }
    EXPECT_EQ(tl.log, (std::vector<std::string>{"cb", "x", "end", "done"}));
    EXPECT_EQ(t.localPosition, Vector3(1, 2, 0));
    EXPECT_FALSE(tl.seq->IsActive());
}

TEST_F(TweenTest, SequenceStepsOverEverythingInOneLongFrame) {
    SceneObject* o = Make();
    Timeline tl(o);
    // One 10 s step passes the whole 2.5 s, yet the callbacks still have to come in timeline
    // order.
    Frames(1, 10.f);
    EXPECT_EQ(tl.log, (std::vector<std::string>{"cb", "x", "end", "done"}));
    EXPECT_EQ(o->transform().localPosition, Vector3(1, 2, 0));
    EXPECT_EQ(o->transform().localScale, Vector3(3, 3, 3));
}

TEST_F(TweenTest, NestedTweensStartFromWhereTheSequenceLeftThem) {
    // The red flash: fade in, hold, fade out.
    SceneObject* o = Make();
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->color.a = 0;
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::Fade(*sr, 0.8f, 0.2f)->SetEase(Ease::Linear));
    seq->AppendInterval(0.1f);
    // Alpha is still 0 here, so the start must be read when this fade's turn comes; read now, it
    // would fade from 0 to 0.
    seq->Append(Tweens::Fade(*sr, 0.f, 0.2f)->SetEase(Ease::Linear));
    Frames(12);
    EXPECT_EQ(sr->color.a, 0.8f);
    Frames(12); // half-way through the fade out
    EXPECT_NEAR(sr->color.a, 0.4f, 1e-3f);
    Frames(10);
    EXPECT_EQ(sr->color.a, 0.f);
}

TEST_F(TweenTest, SequenceYoyoPulsesForever) {
    SceneObject* o = Make();
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::Scale(o->transform(), 1.1f, 0.5f)->SetEase(Ease::Linear));
    seq->SetLoops(Tween::kInfinite, LoopType::Yoyo);
    int passes = 0;
    seq->OnStepComplete([&] { ++passes; });
    Frames(30);
    EXPECT_NEAR(o->transform().localScale.x, 1.1f, 1e-4f);
    Frames(30);
    EXPECT_NEAR(o->transform().localScale.x, 1.f, 1e-4f);
    // Half-way up the third pass: 1 + 0.1 * 0.5 = 1.05, with two passes ended.
    Frames(15);
    EXPECT_NEAR(o->transform().localScale.x, 1.05f, 1e-4f);
    EXPECT_EQ(passes, 2);
    EXPECT_TRUE(seq->IsPlaying());
}

TEST_F(TweenTest, RestartingSequenceFiresItsCallbacksEachPass) {
    int hits = 0;
    float v = 0;
    auto seq = Tweens::NewSequence();
    seq->AppendCallback([&] { ++hits; });
    seq->Append(Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1, 0.25f)->shared_from_this());
    seq->SetLoops(3);
    Frames(60);
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(v, 1.f);
}

TEST_F(TweenTest, KillingASequenceKillsWhatItHolds) {
    SceneObject* o = Make();
    auto seq = Tweens::NewSequence();
    auto move = Tweens::LocalMoveX(o->transform(), 5, 1);
    seq->Append(move->shared_from_this());
    Frames(10);
    seq->Kill();
    // The move had 50 of its 60 frames left, so it would reach 5 here if it were still running.
    Frames(60);
    EXPECT_FALSE(move->IsActive());
    EXPECT_LT(o->transform().localPosition.x, 5.f);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}
