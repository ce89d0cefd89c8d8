/*
 * Checks where actors may stand and which of two close actors is drawn in front. Actors are placed
 * directly, one frame runs, and the corrected position or sorting order is read back. The limits
 * need a Map in the world, and draw order needs both actors registered with the characters list.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/Map.h"
#include "tests/game/actors/HeroFixture.h"

namespace {

class LimitsAndOrderTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        world().CreateObject("Map")->AddComponent<Map>();
    }
    Actor* MakeActor(const char* name, eng::Vector3 at, int order) {
        // The sprite sits on a child and exists before the Actor is added; registering with the
        // characters list comes last.
        eng::SceneObject* o = world().CreateObject(name);
        eng::SceneObject* body = world().CreateObject("body", o);
        auto* sr = body->AddComponent<eng::SpriteRenderer>();
        sr->sortingOrder = order;
        auto* a = o->AddComponent<Actor>();
        o->transform().SetPosition(at);
        characters->AddCharacter(o);
        return a;
    }
};

TEST_F(LimitsAndOrderTest, StandingActorsAreHeldOnTheBandAndInsideTheMap) {
    // On the ground x is held to -3.765..29.855 and y to -2..-0.5, both axes at once: (-20, 4)
    // ends at (-3.765, -0.5). Values on or inside the limits stay as they are.
    struct Case {
        eng::Vector3 at;
        eng::Vector2 expected;
    } cases[] = {
        {{40, -1, 0}, {29.855f, -1}},    {{-10, -1, 0}, {-3.765f, -1}}, {{29.855f, -1, 0}, {29.855f, -1}},
        {{5, 0.3f, 0}, {5, -0.5f}},      {{5, -3, 0}, {5, -2}},         {{5, -1.2f, 0}, {5, -1.2f}},
        {{-20, 4, 0}, {-3.765f, -0.5f}},
    };
    for (const auto& c : cases) {
        heroObject->transform().SetPosition(c.at);
        Frames(1);
        EXPECT_NEAR(X(), c.expected.x, 1e-4f) << "from " << c.at.x << ", " << c.at.y;
        EXPECT_NEAR(Y(), c.expected.y, 1e-4f) << "from " << c.at.x << ", " << c.at.y;
    }
}

TEST_F(LimitsAndOrderTest, AnAirborneActorIsNotPulledDownToTheBand) {
    hero->flyState = ActorFlyState::Fly;
    // A height limit of 100 cannot be reached in one frame, so the actor stays in flight while its
    // position is checked.
    hero->flyMaxHeight = 100;
    hero->orignalPos = {0, -1};
    heroObject->transform().SetPosition({40, 1.5f, 0});
    Frames(1);
    EXPECT_NEAR(X(), 29.855f, 1e-4f) << "the map ends hold in the air too";
    EXPECT_GT(Y(), 1.0f);
}

TEST_F(LimitsAndOrderTest, TheFirstCloseActorSetsTheDrawOrder) {
    heroObject->transform().SetPosition({-3, -1, 0}); // not a neighbour
    struct Case {
        float otherY;
        float otherX;
        int expected;
    } cases[] = {
        {-1.2f, 0.5f, 19}, // the other stands nearer: drawn behind it
        {-0.8f, 0.5f, 21}, // the other stands further back: drawn in front
        {-1.0f, 0.5f, 7},  // same depth: unchanged
        {-1.2f, 1.1f, 7},  // 1.0 or more apart: unchanged
    };
    for (const auto& c : cases) {
        Actor* me = MakeActor("me", {0, -1, 0}, 7);
        Actor* other = MakeActor("other", {c.otherX, c.otherY, 0}, 20);
        Frames(1);
        EXPECT_EQ(me->mBodySprite->sortingOrder, c.expected) << "other at " << c.otherX << ", " << c.otherY;
        // Both actors go, and a frame passes, so that the next pair finds no neighbour left from
        // this case.
        world().Destroy(&me->gameObject());
        world().Destroy(&other->gameObject());
        Frames(1);
    }
}

} // namespace
