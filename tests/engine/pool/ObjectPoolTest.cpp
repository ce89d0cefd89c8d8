/*
 * Checks an object pool inside a running world: how instances are reused, preloaded, limited,
 * culled and forgotten. A probe component on the coin prefab counts the engine's callbacks, so a
 * test can tell a reused instance from a newly made one and a sleeping one from an active one. The
 * tests spawn and release through the pool, step the world by fixed frames and then compare
 * counts. World and clock are shared by the whole process, so the fixture resets both before and
 * after a test.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"

namespace {

// Counts what the engine calls on a pooled coin.
class PoolProbe : public eng::Component {
public:
    int awakes = 0, enables = 0, disables = 0, updates = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void Update() override { ++updates; }
};
const auto reg = eng::Register<PoolProbe>("PoolProbe");

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
        coin_.name = coin_.root.name = "Coin";
        coin_.path = "Prefabs/Coin";
        // The prefab names its component by text, so this string has to match the one given to
        // Register above, or the coins would have no probe for the tests to read.
        coin_.root.components.push_back({"PoolProbe", true, {}, 1});
        // The world owns the object that holds the pool, so this pointer is only borrowed and is
        // gone once TearDown clears the world.
        pool_ = eng::World::Get().CreateObject("SpawnManager")->AddComponent<eng::ObjectPool>();
    }
    void TearDown() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
    }
    // At the default step ten frames make one second of game time, which is how the culling tests
    // turn delays into frame counts.
    static void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            eng::World::Get().Step(dt);
    }
    static PoolProbe& Probe(eng::SceneObject* o) { return *o->GetComponent<PoolProbe>(); }

    eng::Prefab coin_;
    eng::ObjectPool* pool_ = nullptr;
};

TEST_F(ObjectPoolTest, ReleasedInstanceComesBackWithOnEnableNotAwake) {
    eng::SceneObject* a = pool_->Spawn(coin_, {1, 2, 0});
    ASSERT_NE(a, nullptr);
    Frames(2);
    EXPECT_EQ(Probe(a).awakes, 1);
    EXPECT_EQ(Probe(a).enables, 1);
    EXPECT_EQ(Probe(a).updates, 2);

    ASSERT_TRUE(pool_->Release(a));
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_EQ(Probe(a).disables, 1);
    EXPECT_FALSE(pool_->IsSpawned(a));
    Frames(3);
    EXPECT_EQ(Probe(a).updates, 2); // asleep in the pool
    EXPECT_EQ(eng::World::Get().Find("Coin"), nullptr);

    eng::SceneObject* b = pool_->Spawn(coin_, {5, -1, 0}, {0, 0, 90});
    EXPECT_EQ(b, a);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(b->transform().position(), (eng::Vector3{5, -1, 0}));
    EXPECT_EQ(b->transform().rotationZ(), 90);
    EXPECT_EQ(Probe(b).awakes, 1);
    EXPECT_EQ(Probe(b).enables, 2);
    Frames(1);
    // The counter lives on with the instance: 2 updates before the release, 0 in the pool and 1
    // now.
    EXPECT_EQ(Probe(b).updates, 3);
    EXPECT_EQ(pool_->FindPool(coin_)->totalCount(), 1);
}

TEST_F(ObjectPoolTest, PreloadedInstancesWakeOnFirstSpawn) {
    eng::PoolSettings s;
    s.preloadAmount = 2;
    eng::TemplatePool& tp = pool_->CreatePool(coin_, s);
    EXPECT_EQ(tp.releasedCount(), 2);
    eng::SceneObject* a = pool_->Spawn(coin_, {0, 0, 0});
    EXPECT_EQ(tp.releasedCount(), 1);
    // Exactly one of each: a preload that had already woken and been put to sleep would show a
    // second OnEnable here.
    EXPECT_EQ(Probe(a).awakes, 1);
    EXPECT_EQ(Probe(a).enables, 1);
}

struct LimitCase {
    const char* name;
    bool fifo;
    bool thirdIsFirst; // false: nothing spawned
};
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class PoolLimit : public ObjectPoolTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(PoolLimit, HardLimitRefusesOrRecyclesTheOldest) {
    eng::PoolSettings s;
    s.limitInstances = true;
    s.limitAmount = 2;
    s.limitFIFO = GetParam().fifo;
    pool_->CreatePool(coin_, s);
    std::vector<std::string> warnings;
    auto old = eng::Log::SetSink([&](eng::LogLevel l, const std::string& m) {
        if (l == eng::LogLevel::Warning) warnings.push_back(m);
    });
    eng::SceneObject* first = pool_->Spawn(coin_, {0, 0, 0});
    eng::SceneObject* second = pool_->Spawn(coin_, {1, 0, 0});
    eng::SceneObject* third = pool_->Spawn(coin_, {2, 0, 0});
    // The sink refers to the local vector, so the old one goes back before an ASSERT can leave the
    // function early.
    eng::Log::SetSink(old);
    EXPECT_NE(first, second);
    EXPECT_EQ(pool_->FindPool(coin_)->totalCount(), 2);
    if (GetParam().thirdIsFirst) {
        EXPECT_EQ(third, first);
        EXPECT_EQ(Probe(first).enables, 2);
        EXPECT_TRUE(warnings.empty());
    } else {
        EXPECT_EQ(third, nullptr);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("\"Coin\""), std::string::npos) << warnings[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PoolLimit,
                         ::testing::Values(LimitCase{"Refuse", false, false}, LimitCase{"Fifo", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectPoolTest, CullingWaitsThenTrimsAtMostPerPassDownToTheThreshold) {
    eng::PoolSettings s;
    s.cullDespawned = true;
    s.cullAbove = 3;
    s.cullDelay = 5;
    s.cullMaxPerPass = 2;
    eng::TemplatePool& tp = pool_->CreatePool(coin_, s);
    std::vector<eng::SceneObject*> coins;
    for (int i = 0; i < 8; ++i)
        coins.push_back(pool_->Spawn(coin_, {0, 0, 0}));
    // Taken while the coins still exist. The raw pointers dangle once culling destroys their
    // objects, whereas these references turn false.
    std::vector<eng::Ref<eng::SceneObject>> refs(coins.begin(), coins.end());
    for (auto* c : coins)
        pool_->Release(c);

    // Passes at 5, 10 and 15 s of game time: 8 -> 6 -> 4 -> 3, never below the threshold.
    const std::vector<std::pair<int, int>> expected = {{45, 8}, {55, 6}, {105, 4}, {155, 3}, {300, 3}};
    int frame = 0;
    for (auto [untilFrame, total] : expected) {
        // Frames takes a number of steps, not a target, so only the difference is run: 45, then
        // 10, 50, 50 and 145. The first four checkpoints lie half a second from a pass, so
        // rounding in the summed time cannot move a pass across them.
        Frames(untilFrame - frame);
        frame = untilFrame;
        EXPECT_EQ(tp.totalCount(), total) << "at " << frame / 10.0f << " s";
    }
    int alive = 0;
    for (auto& r : refs)
        alive += r ? 1 : 0;
    EXPECT_EQ(alive, 3); // culled instances are really gone
}

TEST_F(ObjectPoolTest, SpawnedInstancesAreNeverCulled) {
    eng::PoolSettings s;
    s.cullDespawned = true;
    s.cullAbove = 1;
    s.cullDelay = 1;
    eng::TemplatePool& tp = pool_->CreatePool(coin_, s);
    eng::SceneObject* keep = pool_->Spawn(coin_, {0, 0, 0});
    eng::SceneObject* spare = pool_->Spawn(coin_, {0, 0, 0});
    pool_->Spawn(coin_, {0, 0, 0});
    // The threshold is held against the total, not the released count: with 2 spawned and 1
    // released the total of 3 exceeds 1, so the spare goes, and culling stops at 2 because the
    // rest are in use.
    pool_->Release(spare);
    Frames(30);
    EXPECT_EQ(tp.spawnedCount(), 2);
    EXPECT_EQ(tp.releasedCount(), 0);
    EXPECT_TRUE(pool_->IsSpawned(keep));
}

TEST_F(ObjectPoolTest, ForeignAndDestroyedObjectsAreHandled) {
    std::vector<std::string> warnings;
    auto old = eng::Log::SetSink([&](eng::LogLevel l, const std::string& m) {
        if (l == eng::LogLevel::Warning) warnings.push_back(m);
    });
    eng::SceneObject* stranger = eng::World::Get().CreateObject("stranger");
    EXPECT_FALSE(pool_->Release(stranger));
    eng::Log::SetSink(old);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"stranger\""), std::string::npos);

    // A coin destroys itself when picked up: the pool forgets it and makes a new one.
    eng::SceneObject* a = pool_->Spawn(coin_, {0, 0, 0});
    eng::Ref<eng::SceneObject> ra(a);
    eng::Destroy(a);
    Frames(1);
    EXPECT_FALSE(ra);
    EXPECT_EQ(pool_->FindPool(coin_)->totalCount(), 0);
    eng::SceneObject* b = pool_->Spawn(coin_, {0, 0, 0});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Probe(b).awakes, 1);
}

} // namespace
