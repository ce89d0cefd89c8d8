/*
 * Checks how long an object with AutoDestroy lives, and that the presentation types can be reached
 * by name through the type registry. The lifetime tests step the world in frames of 0.25 s and
 * watch the object through an eng::Ref, which turns false once the object is gone. The registry
 * test needs no world at all.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "game/presentation/AutoDestroy.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace {
class AutoDestroyTest : public RenderTestWorld {};
} // namespace

TEST_F(AutoDestroyTest, GoesAfterItsTimeInGameTime) {
    struct Case {
        float time, timeScale;
        // The first frame merely sets the starting point, so with a time of 1 it is the fifth
        // frame that sees a full second gone. At half speed a frame adds 0.125 s, which takes
        // eight more frames after the first.
        int framesAlive; // frames of 0.25 s that it survives
    } cases[] = {{1, 1, 4}, {0.5f, 1, 2}, {1, 0.5f, 8}};
    for (const Case& c : cases) {
        // World and clock are shared by the cases, so both start afresh; the scale is set after
        // the reset and before the first step.
        world().Clear();
        eng::Time::Reset();
        eng::Time::setTimeScale(c.timeScale);
        eng::SceneObject* spark = world().CreateObject("spark");
        spark->AddComponent<AutoDestroy>()->time = c.time;
        // A plain pointer would dangle after the destruction and could not be tested.
        eng::Ref<eng::SceneObject> ref(spark);
        // Its first frame starts the count, at that frame's time.
        for (int i = 0; i < c.framesAlive; ++i) {
            world().Step(0.25f);
            ASSERT_TRUE(ref) << c.time << " frame " << i;
        }
        world().Step(0.25f);
        EXPECT_FALSE(ref) << c.time;
    }
}

TEST_F(AutoDestroyTest, StaysWhenSwitchedOffAndDestroySelfIsImmediate) {
    eng::SceneObject* kept = world().CreateObject("kept");
    auto* a = kept->AddComponent<AutoDestroy>();
    a->useAutoDestroy = false;
    eng::Ref<eng::SceneObject> ref(kept);
    for (int i = 0; i < 20; ++i)
        world().Step(0.25f);
    ASSERT_TRUE(ref);
    // Called by its registered name, as the editor would. EndFrame alone follows, so the object
    // goes without another step of game time.
    EXPECT_TRUE(a->CallOperation("DestroySelf"));
    world().EndFrame();
    EXPECT_FALSE(ref);
}

// Names are matched as exact strings, so spellings such as useDeatroyParent and OnComepele have to
// stay the same here and in the registration.
TEST(PresentationRegistrationTest, EditorFieldsAndOperationsAreRegistered) {
    struct Case {
        const char* type;
        std::vector<const char*> fields, operations;
    } cases[] = {
        {"ZorynAnimation",
         {"sr", "timer", "index", "loop", "sprites", "speed", "useDestroy", "useDeatroyParent", "isStop",
          "OnComepele"},
         {"Stop", "OnStart", "DestroyThis"}},
        {"AnimaController", {"sr", "timer", "index", "curSprites", "isStop"}, {"Stop", "Resume"}},
        {"AnimaSprites",
         {"anima_idle", "anima_walk", "anima_jump", "anima_jumpAtk", "anima_run", "anima_die", "anima_damage",
          "anima_bigDamage", "anima_atk1", "anima_atk2", "anima_atk3", "anima_atk4", "anima_skill1",
          "anima_skill2", "anima_skill3", "anima_skill4"},
         {}},
        {"SlicedShaderProvide", {}, {}},
        {"AutoDestroy", {"time", "useAutoDestroy"}, {"DestroySelf"}},
        {"Camera", {"orthographicSize", "backgroundColor"}, {}},
    };
    for (const Case& c : cases) {
        const eng::TypeInfo* t = eng::TypeRegistry::Find(c.type);
        // This one has to stop the test, since t is dereferenced next. The checks after it carry
        // on, so one run reports all missing names of a type.
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_TRUE(t->create) << c.type;
        for (const char* f : c.fields)
            EXPECT_NE(t->FindField(f), nullptr) << c.type << "." << f;
        for (const char* o : c.operations)
            EXPECT_NE(t->FindOperation(o), nullptr) << c.type << "." << o;
    }
}
