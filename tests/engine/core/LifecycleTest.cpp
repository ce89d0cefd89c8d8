/*
 * The order and number of handler calls are checked as objects are built, switched on and off,
 * stepped and destroyed. Recorder components append a line to one shared list for each handler
 * they receive, and the tests step frames and then search that list by full text or by suffix.
 * SetUp empties the list, so counts start from zero in each test. The last two tests leave the
 * handlers aside and look at load errors and at transform arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Prefab.h"
#include "engine/core/TypeRegistry.h"
#include "support/WorldFixture.h"

namespace {

// One list for all recorders and all tests, created on first use. It outlives a single test, hence
// the clear in SetUp.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records every handler it receives as "<object>.<handler>".
class Recorder : public eng::Component {
public:
    // Set from data as an object path such as "A/B", which can be resolved only once the named
    // object exists.
    eng::Ref<eng::SceneObject> other;
    // Uses the object's name, so two recorders on one object write identical lines and can be told
    // apart only by their count.
    void Note(const char* what) { Calls().push_back(name() + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Descriptions name the component by this string, not by its class name.
const auto recorderType = eng::Register<Recorder>("LifecycleRecorder").Field("other", &Recorder::other);

class LifecycleTest : public WorldFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, and the list is cleared after it, so nothing logged during
        // its setup is counted.
        WorldFixture::SetUp();
        Calls().clear();
    }
    // Matches the end of each line, so the leading dot matters: ".Update" finds "F.Update" but
    // neither "F.FixedUpdate" nor "F.LateUpdate", while plain "Update" would find all three.
    static std::vector<std::string> Only(const std::string& suffix) {
        std::vector<std::string> out;
        for (auto& c : Calls())
            if (c.size() >= suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(c);
        return out;
    }
    // A call that never came gives SIZE_MAX, larger than any real position, so an EXPECT_LT with
    // the missing call on its left fails instead of passing by accident.
    static size_t IndexOf(const std::string& call) {
        auto it = std::find(Calls().begin(), Calls().end(), call);
        return it == Calls().end() ? SIZE_MAX : static_cast<size_t>(it - Calls().begin());
    }
};

// Root A with a child B and a recorder on each. A's reference points down at B, and its path
// starts with the root's own name.
eng::ObjectDesc Tree() {
    eng::ObjectDesc root;
    root.name = "A";
    root.components.push_back({"LifecycleRecorder", true, {{"other", "A/B"}}, 0});
    eng::ObjectDesc child;
    child.name = "B";
    child.components.push_back({"LifecycleRecorder", true, {}, 0});
    root.children.push_back(child);
    root.prefabRoot = true;
    root.prefabRootName = "A";
    return root;
}

TEST_F(LifecycleTest, WholeTreeIsCreatedAndAwakeBeforeAnyStart) {
    eng::Prefab prefab;
    prefab.root = Tree();
    prefab.name = "A";
    eng::SceneObject* a = world().Instantiate(prefab, {1, 2, 0});
    ASSERT_NE(a, nullptr);
    // Compared before any frame has run: Awake and OnEnable happen inside Instantiate, parent
    // before child, with each object's pair kept together and no Start among them.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    // The reference by path resolved to the built child.
    EXPECT_EQ(a->GetComponent<Recorder>()->other.get(),
              a->transform().Find("B") ? &a->transform().Find("B")->gameObject() : nullptr);
    EXPECT_EQ(a->transform().position(), eng::Vector3(1, 2, 0));

    Frames(1);
    // Starts of both objects come before either's first Update; fixed steps come before updates.
    EXPECT_LT(IndexOf("B.Start"), IndexOf("A.Update"));
    EXPECT_LT(IndexOf("A.Start"), IndexOf("A.Update"));
    EXPECT_LT(IndexOf("A.Update"), IndexOf("A.LateUpdate"));
    EXPECT_EQ(Only(".Start").size(), 2u);
    Frames(3);
    EXPECT_EQ(Only(".Start").size(), 2u) << "Start runs once";
}

// Six frames of 1/60 s add up to 0.1 s, which holds five steps of 0.02 s. With the time scale at
// zero, ten more frames add no steps but do add updates: 6 + 10 = 16.
TEST_F(LifecycleTest, FixedStepsFollowScaledTimeInTwentyMillisecondSteps) {
    eng::SceneObject* o = world().CreateObject("F");
    o->AddComponent<Recorder>();
    Frames(6, 1.0f / 60); // 0.1 s
    EXPECT_EQ(Only("FixedUpdate").size(), 5u);
    eng::Time::setTimeScale(0);
    Frames(10);
    EXPECT_EQ(Only("FixedUpdate").size(), 5u) << "no physics steps while paused";
    EXPECT_EQ(Only(".Update").size(), 16u) << "frames still update while paused";
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    eng::SceneObject* o = world().CreateObject("I");
    // Switched off before the component is added, since adding it to an active object would wake
    // it.
    o->SetActive(false);
    o->AddComponent<Recorder>();
    Frames(2);
    EXPECT_TRUE(Calls().empty());
    o->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"I.Awake", "I.OnEnable"}));
    // Going off and on again yields one OnDisable and a second OnEnable, while Awake stays at one.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(Only(".Awake").size(), 1u);
    EXPECT_EQ(Only(".OnEnable").size(), 2u);
    EXPECT_EQ(Only(".OnDisable").size(), 1u);
}

TEST_F(LifecycleTest, DestructionIsDeferredAndReferencesReadMissingAfterwards) {
    eng::SceneObject* parent = world().CreateObject("P");
    eng::SceneObject* child = world().CreateObject("C", parent);
    auto* rec = child->AddComponent<Recorder>();
    eng::Ref<eng::SceneObject> parentRef(parent);
    eng::Ref<Recorder> recRef(rec);
    // Lets the objects live through a full frame first, so the destruction below acts on a started
    // component.
    Frames(1);

    // Only requests the destruction. Until the frame ends, the references still read the objects,
    // and no OnDestroy has run.
    world().Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_EQ(IndexOf("C.OnDestroy"), SIZE_MAX);
    Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(recRef) << "children go with their parent";
    EXPECT_EQ(recRef.get(), nullptr);
    EXPECT_LT(IndexOf("C.OnDisable"), IndexOf("C.OnDestroy"));
    EXPECT_EQ(world().Find("P"), nullptr);
}

// S loses one of its two recorders and lives on. G's recorder is destroyed by itself and again
// through its object in the same frame, so one component is reached by two requests.
TEST_F(LifecycleTest, DestroyedComponentsLeaveTheirObjectWhetherItStaysOrGoes) {
    eng::SceneObject* stays = world().CreateObject("S");
    auto* first = stays->AddComponent<Recorder>();
    auto* second = stays->AddComponent<Recorder>();
    eng::SceneObject* goes = world().CreateObject("G");
    auto* doomed = goes->AddComponent<Recorder>();
    eng::Ref<Recorder> firstRef(first), secondRef(second);
    Frames(1);

    // One component of a living object, and one of an object that goes in the same frame.
    world().Destroy(first);
    world().Destroy(doomed);
    world().Destroy(goes);
    Frames(1);
    EXPECT_FALSE(firstRef);
    ASSERT_TRUE(secondRef);
    // Asserted, not expected, because the next line reads the first element.
    ASSERT_EQ(stays->components().size(), 1u);
    EXPECT_EQ(stays->components()[0].get(), second);
    EXPECT_EQ(stays->GetComponent<Recorder>(), second);
    EXPECT_EQ(world().Find("G"), nullptr);
    // Both recorders on S write "S.Update", so the total so far mixes the two. Only the growth
    // over one more frame shows that a single recorder is left and running.
    const size_t updates = Only("S.Update").size();
    Frames(1);
    EXPECT_EQ(Only("S.Update").size(), updates + 1) << "the one left still updates";
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    eng::Ref<eng::SceneObject> o(world().CreateObject("D"));
    // Due at 0.5 s: the first 20 frames reach 0.33 s and the next 20 reach 0.67 s, so the checks
    // fall clearly on either side.
    world().Destroy(o.get(), 0.5f);
    Frames(20); // 0.33 s
    EXPECT_TRUE(o);
    Frames(20);
    EXPECT_FALSE(o);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButStillWakes) {
    eng::SceneObject* o = world().CreateObject("E");
    auto* rec = o->AddComponent<Recorder>();
    rec->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(Only(".Update").size(), 0u);
    EXPECT_EQ(Only(".Start").size(), 0u) << "Start waits until the component is enabled";
    // Start was held back, not lost: in the first frame after enabling, Start and Update each run
    // once.
    rec->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Only(".Start").size(), 1u);
    EXPECT_EQ(Only(".Update").size(), 1u);
}

// An unknown field and an unknown component type are recorded and the build carries on, so one
// pass collects all the errors.
TEST_F(LifecycleTest, BadFieldsAreReportedWithFileObjectAndField) {
    eng::ObjectDesc d;
    d.name = "Root";
    d.sourceFile = "Prefabs/Broken.xml";
    d.components.push_back({"LifecycleRecorder", true, {{"other", "Root/nowhere"}, {"speed", "3"}}, 0});
    d.components.push_back({"NoSuchComponent", true, {}, 0});
    d.prefabRoot = true;
    d.prefabRootName = "Root";
    eng::LoadContext ctx("Prefabs/Broken.xml");
    world().Build(d, nullptr, ctx);
    // Path references are looked up here, after Build has made the whole tree, because a target
    // may be built later than the object naming it. So "speed" is reported first and "other" last,
    // although "other" stands first in the description.
    ctx.RunDeferred();
    ASSERT_EQ(ctx.errors.size(), 3u);
    EXPECT_NE(ctx.errors[0].find("Prefabs/Broken.xml: object \"Root\", component \"LifecycleRecorder\", "
                                 "field \"speed\": unknown field"),
              std::string::npos)
        << ctx.errors[0];
    EXPECT_NE(ctx.errors[1].find("component \"NoSuchComponent\": unknown component type"), std::string::npos)
        << ctx.errors[1];
    EXPECT_NE(ctx.errors[2].find("field \"other\": no object at path \"Root/nowhere\""), std::string::npos)
        << ctx.errors[2];
}

TEST_F(LifecycleTest, WorldTransformFollowsParents) {
    eng::SceneObject* p = world().CreateObject("P");
    p->transform().localPosition = {10, 0, 0};
    p->transform().localScale = {-1, 2, 1};
    eng::SceneObject* c = world().CreateObject("C", p);
    c->transform().localPosition = {1, 1, 0};
    // The parent's scale applies before its position: x is 10 + 1 * -1 = 9 and y is 0 + 1 * 2 = 2.
    EXPECT_EQ(c->transform().position(), eng::Vector3(9, 2, 0));
    // Setting a world position runs the same sum backwards: local x is (0 - 10) / -1 = 10, and y
    // is 0 / 2 = 0.
    c->transform().SetPosition({0, 0, 0});
    EXPECT_FLOAT_EQ(c->transform().localPosition.x, 10);
    EXPECT_FLOAT_EQ(c->transform().localPosition.y, 0);
    // Re-parenting keeps the world position.
    c->transform().SetParent(nullptr);
    EXPECT_EQ(c->transform().position(), eng::Vector3(0, 0, 0));
}

} // namespace
