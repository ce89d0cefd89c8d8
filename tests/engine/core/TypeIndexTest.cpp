/*
 * Checks that looking up components by type, and looking up the one service of a type, stay right
 * while objects are created, switched off, detached, destroyed and unloaded. Small component
 * classes form an inheritance chain with an interface on the side, so lookups by base and by
 * interface can be told apart. Manager and Client record which service they saw from inside their
 * own callbacks. Most changes take effect at once, but destruction is completed by running a
 * frame, so many tests check both before and after Frames(1). One test compares the lookups with a
 * plain walk over 2000 random steps.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "support/WorldFixture.h"

namespace {

// An interface outside the component tree: lookups by it cross-cast.
class Tagged {
public:
    // Makes the type polymorphic, which dynamic_cast needs to get from a Tagged pointer back to
    // its Component in Names.
    virtual ~Tagged() = default;
};
class Fighter : public eng::Component {};
class Foe : public Fighter, public Tagged {};
class Boss : public Foe {};
class Crate : public eng::Component {};

// Who it saw as the service while waking and while dying.
class Manager : public eng::Component {
public:
    Manager* seenInAwake = nullptr;
    // Points at a variable of the test, because the component itself is gone by the time the test
    // can look. Null means nothing is recorded.
    Manager** seenInDestroy = nullptr;
    void Awake() override { seenInAwake = eng::World::Service<Manager>(); }
    void OnDestroy() override {
        if (seenInDestroy) *seenInDestroy = eng::World::Service<Manager>();
    }
};
// Asks for the manager while it wakes, as the game's actors do.
class Client : public eng::Component {
public:
    Manager* found = nullptr;
    void Awake() override { found = eng::World::Service<Manager>(); }
};

class TypeIndexTest : public WorldFixture {
protected:
    eng::SceneObject* Make(const std::string& name) { return world().CreateObject(name); }
    // Gives the names in the order the lookup returned them, so a comparison checks order as well
    // as content. The cast goes through dynamic_cast because T may be an interface such as Tagged,
    // which has no static path to Component.
    template <class T> std::vector<std::string> Names(bool includeInactive = false) {
        std::vector<std::string> out;
        for (T* c : world().FindObjectsOfType<T>(includeInactive))
            out.push_back(dynamic_cast<eng::Component*>(c)->name());
        return out;
    }
    using List = std::vector<std::string>;
};

TEST_F(TypeIndexTest, ResultsFollowObjectCreationThenPlaceOnTheObject) {
    eng::SceneObject* a = Make("A");
    eng::SceneObject* b = Make("B");
    eng::SceneObject* c = Make("C");
    c->AddComponent<Foe>();
    b->AddComponent<Crate>();
    a->AddComponent<Foe>(); // added later to an older object: still first
    b->AddComponent<Boss>();
    b->AddComponent<Foe>();
    // Attaching went C, A, B, B, but the order follows the objects' creation. B appears twice, for
    // its Boss and its Foe; its Crate is no Foe and is left out.
    EXPECT_EQ(Names<Foe>(), (List{"A", "B", "B", "C"}));
    std::vector<Foe*> foes = world().FindObjectsOfType<Foe>();
    ASSERT_EQ(foes.size(), 4u);
    EXPECT_NE(dynamic_cast<Boss*>(foes[1]), nullptr) << "B's boss came before B's foe";
    EXPECT_EQ(dynamic_cast<Boss*>(foes[2]), nullptr);
    EXPECT_EQ(world().FindObjectOfType<Foe>(), a->GetComponent<Foe>());
}

TEST_F(TypeIndexTest, BaseTypesAndInterfacesFindDerivedComponents) {
    Make("Crate")->AddComponent<Crate>();
    Make("Boss")->AddComponent<Boss>();
    Make("Fighter")->AddComponent<Fighter>();
    Make("Foe")->AddComponent<Foe>();
    // The crate object is older than the rest but holds no Fighter, so the list starts with the
    // boss.
    EXPECT_EQ(Names<Fighter>(), (List{"Boss", "Fighter", "Foe"}));
    EXPECT_EQ(Names<Foe>(), (List{"Boss", "Foe"}));
    EXPECT_EQ(Names<Boss>(), (List{"Boss"}));
    EXPECT_EQ(Names<Tagged>(), (List{"Boss", "Foe"}));
    EXPECT_EQ(Names<eng::Component>().size(), 4u);
}

// The component type is local to this test, so no other test can have looked it up earlier. The
// first lookup has to pick up the component already there, and the second the one added since.
TEST_F(TypeIndexTest, ATypeFirstAskedForLateSeesWhatWasThereAndWhatComes) {
    // Looked up for the first time only once objects of it exist.
    struct LateCrate : Crate {};
    Make("Old")->AddComponent<LateCrate>();
    EXPECT_EQ(Names<LateCrate>(), (List{"Old"}));
    Make("New")->AddComponent<LateCrate>();
    EXPECT_EQ(Names<LateCrate>(), (List{"Old", "New"}));
}

TEST_F(TypeIndexTest, DetachedAndDestroyedComponentsLeaveTheLists) {
    eng::SceneObject* a = Make("A");
    eng::SceneObject* b = Make("B");
    eng::SceneObject* c = Make("C");
    Foe* detached = a->AddComponent<Foe>();
    b->AddComponent<Foe>();
    c->AddComponent<Foe>();
    world().Destroy(detached);
    EXPECT_EQ(Names<Foe>(), (List{"A", "B", "C"})) << "a component goes at the end of the frame";
    // Unlike the single component destroyed above, a whole object drops out of lookups at once,
    // before any frame runs.
    world().Destroy(b);
    EXPECT_EQ(Names<Foe>(), (List{"A", "C"})) << "an object marked for destruction is not found";
    // The end of this frame removes the component detached from A, while A itself stays.
    Frames(1);
    EXPECT_EQ(Names<Foe>(), (List{"C"}));
    // The new component is the youngest, but its object is older than C, so it is listed first.
    a->AddComponent<Foe>(); // the object lives on and takes a new one
    EXPECT_EQ(Names<Foe>(), (List{"A", "C"}));
}

TEST_F(TypeIndexTest, InactiveObjectsOnlyWhenAskedFor) {
    eng::SceneObject* a = Make("A");
    eng::SceneObject* child = world().CreateObject("Child", a);
    child->AddComponent<Foe>();
    Make("B")->AddComponent<Foe>();
    // Only the parent is switched off. The child keeps its own setting but counts as inactive
    // through its parent, so its Foe is hidden until the parent returns.
    a->SetActive(false);
    EXPECT_EQ(Names<Foe>(), (List{"B"}));
    EXPECT_EQ(Names<Foe>(true), (List{"Child", "B"}));
    a->SetActive(true);
    EXPECT_EQ(Names<Foe>(), (List{"Child", "B"}));
}

TEST_F(TypeIndexTest, SceneUnloadKeepsSurvivorsInTheirOrder) {
    eng::SceneObject* kept = Make("Kept");
    kept->AddComponent<Foe>();
    Make("Scene")->AddComponent<Foe>();
    world().DontDestroyOnLoad(kept);
    // Takes effect without a frame: the lookup right after it no longer sees the scene's object.
    world().UnloadSceneObjects();
    EXPECT_EQ(Names<Foe>(), (List{"Kept"}));
    Make("Next")->AddComponent<Foe>();
    EXPECT_EQ(Names<Foe>(), (List{"Kept", "Next"}));
    // Clears kept objects too. The lookup after it includes inactive ones, so an empty result
    // means nothing is left, not merely nothing active.
    world().Clear();
    EXPECT_TRUE(Names<Foe>(true).empty());
}

// The lists against a plain walk of the objects, over random attaches, detaches,
// destructions, activations and unloads.
TEST_F(TypeIndexTest, ListsMatchAWalkOfTheObjectsUnderRandomChanges) {
    // A fixed seed repeats the same run with the same standard library, so a failure reported at
    // some step can be reached again.
    std::mt19937 rng(7);
    // The references read as missing once their object is gone, which lets the test hold on to
    // objects that the world destroys, for instance as children of another.
    std::vector<eng::Ref<eng::SceneObject>> created; // creation order
    auto pick = [&]() -> eng::SceneObject* {
        if (created.empty()) return nullptr;
        return created[std::uniform_int_distribution<size_t>(0, created.size() - 1)(rng)].get();
    };
    for (int step = 0; step < 2000; ++step) {
        // Null while the list is empty, so the cases below check it before use.
        eng::SceneObject* o = pick();
        switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
        case 0:
        case 1:
            // Every third step asks for a root object; the others hang the new one under the
            // picked object, building trees of chance depth. With nothing picked yet the parent is
            // null either way.
            created.emplace_back(world().CreateObject("O" + std::to_string(step), step % 3 ? o : nullptr));
            break;
        case 2:
            if (o) o->AddComponent<Foe>();
            break;
        case 3:
            if (o) o->AddComponent<Boss>();
            break;
        case 4:
            if (o) o->AddComponent<Crate>();
            break;
        case 5:
            if (o) world().Destroy(o->GetComponent<Fighter>());
            break;
        case 6:
            // Running on a quarter of its draws keeps destruction rarer than creation, so there
            // are objects left to compare.
            if (o && step % 4 == 0) world().Destroy(o);
            break;
        case 7:
            if (o) o->SetActive(!o->activeSelf());
            break;
        case 8:
            if (o && step % 5 == 0) world().DontDestroyOnLoad(o);
            // An unload needs both this case and a step divisible by 97, such as 0, 97 or 194, so
            // long stretches of changes build up between unloads.
            if (step % 97 == 0) world().UnloadSceneObjects();
            break;
        default:
            Frames(1);
        }
        // Must come before the walk, which reaches through each reference. Erasing keeps the rest
        // in creation order, the order the lookup promises.
        std::erase_if(created, [](const eng::Ref<eng::SceneObject>& r) { return !r; });
        // The expected list is rebuilt from the objects: creation order first, then the order on
        // each object. Objects being destroyed are skipped, and inactive ones count only in the
        // second pass.
        for (bool inactive : {false, true}) {
            std::vector<Fighter*> expected;
            for (auto& r : created)
                if (!r->IsDestroying() && (inactive || r->activeInHierarchy()))
                    for (Fighter* f : r->GetComponents<Fighter>())
                        expected.push_back(f);
            // Stops at the first difference, since later steps would most likely repeat it.
            ASSERT_EQ(world().FindObjectsOfType<Fighter>(inactive), expected) << "step " << step;
        }
    }
}

TEST_F(TypeIndexTest, TheServiceIsTheWokenComponentUntilItsOnDestroy) {
    eng::SceneObject* holder = Make("Holder");
    // Switching the object off before adding the component holds back Awake, which is what makes a
    // manager the service.
    holder->SetActive(false);
    Manager* manager = holder->AddComponent<Manager>();
    EXPECT_EQ(eng::World::Service<Manager>(), nullptr) << "not woken yet";
    holder->SetActive(true);
    EXPECT_EQ(manager->seenInAwake, manager) << "found from its own Awake";
    EXPECT_EQ(eng::World::Service<Manager>(), manager);
    holder->SetActive(false);
    EXPECT_EQ(eng::World::Service<Manager>(), manager) << "an inactive service stays the service";

    // Declared outside the component so that it is still there to read after the frame that frees
    // the manager.
    Manager* seenInDestroy = nullptr;
    manager->seenInDestroy = &seenInDestroy;
    world().Destroy(holder);
    EXPECT_EQ(eng::World::Service<Manager>(), manager) << "until the end of the frame";
    // The end of this frame runs OnDestroy, which writes seenInDestroy, and then gives up the
    // service's place.
    Frames(1);
    EXPECT_EQ(seenInDestroy, manager) << "still itself while its OnDestroy runs";
    EXPECT_EQ(eng::World::Service<Manager>(), nullptr);
}

TEST_F(TypeIndexTest, ADuplicateDoesNotTakeOverUntilTheFirstDies) {
    Manager* first = Make("First")->AddComponent<Manager>();
    Manager* second = Make("Second")->AddComponent<Manager>();
    EXPECT_EQ(second->seenInAwake, first);
    EXPECT_EQ(eng::World::Service<Manager>(), first);
    world().Destroy(&first->gameObject());
    // The second manager moves up when the first dies, although its own Awake ran long before.
    Frames(1);
    EXPECT_EQ(eng::World::Service<Manager>(), second);
}

TEST_F(TypeIndexTest, ServicesSurviveSceneUnloadsWhenKept) {
    eng::SceneObject* kept = Make("Kept");
    Manager* manager = kept->AddComponent<Manager>();
    world().DontDestroyOnLoad(kept);
    // A second service type that is not kept, to show that the unload empties its place while the
    // manager's stays.
    Make("Scene")->AddComponent<Crate>();
    world().UnloadSceneObjects();
    EXPECT_EQ(eng::World::Service<Manager>(), manager);
    EXPECT_EQ(eng::World::Service<Crate>(), nullptr);
}

TEST_F(TypeIndexTest, APublishedServiceIsFoundBeforeItWakes) {
    eng::SceneObject* holder = Make("Holder");
    holder->SetActive(false);
    Manager* manager = holder->AddComponent<Manager>();
    Client* early = Make("Early")->AddComponent<Client>();
    EXPECT_EQ(early->found, nullptr);
    // Gives the manager its place while its object is still inactive, so a client that wakes from
    // here on finds it. The earlier client keeps the null it saw.
    world().PublishService(*manager);
    Client* late = Make("Late")->AddComponent<Client>();
    EXPECT_EQ(late->found, manager);
    // Wakes before the published manager does, yet does not take the place: its own Awake already
    // sees the published one.
    Manager* other = Make("Other")->AddComponent<Manager>();
    holder->SetActive(true);
    EXPECT_EQ(eng::World::Service<Manager>(), manager) << "waking keeps the place it was published at";
    EXPECT_EQ(other->seenInAwake, manager);
}

// A Boss answers for Fighter, two levels up, but not for Crate, to which it is not related.
TEST_F(TypeIndexTest, ABaseTypeServiceFindsADerivedOne) {
    Boss* boss = Make("Boss")->AddComponent<Boss>();
    EXPECT_EQ(eng::World::Service<Fighter>(), boss);
    EXPECT_EQ(eng::World::Service<Crate>(), nullptr);
}

#ifndef NDEBUG
using TypeIndexDeathTest = TypeIndexTest;
// Built only where assertions are on, since the expected death is an assertion. GoogleTest runs
// suites whose names end in DeathTest before the others.
TEST_F(TypeIndexDeathTest, ReachingThroughAMissingRefAsserts) {
    eng::SceneObject* o = Make("Gone");
    eng::Ref<eng::Transform> ref(&o->transform());
    EXPECT_EQ(&ref->gameObject(), o);
    world().Destroy(o);
    Frames(1);
    EXPECT_FALSE(ref) << "reads as missing";
    // The statement runs in a child process, so its abort does not end the test program; the cast
    // discards the unused result.
    EXPECT_DEATH((void)ref->position(), "missing object");
}
#endif

} // namespace
