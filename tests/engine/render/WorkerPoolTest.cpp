#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/render/WorkerPool.h"

namespace {

// Started tasks run on the workers while the caller goes on; Wait leaves each one done once.
TEST(WorkerPoolTest, StartedTasksAreAllDoneOnceAfterWait) {
    eng::WorkerPool pool(3);
    std::vector<std::atomic<int>> hits(200);
    pool.Start(200, [&hits](int i) { hits[static_cast<size_t>(i)]++; });
    EXPECT_TRUE(pool.started());
    pool.Wait();
    EXPECT_FALSE(pool.started());
    for (const auto& h : hits)
        EXPECT_EQ(h.load(), 1);
    pool.Wait(); // nothing started: returns at once
}

// A Run after a Start finishes the started tasks before any of its own begins, as the
// canvas needs: a band's later draws never run before its earlier ones.
TEST(WorkerPoolTest, RunAfterStartBeginsOnlyWhenTheStartedTasksAreDone) {
    eng::WorkerPool pool(4);
    std::atomic<int> first{0}, early{0};
    for (int round = 0; round < 20; ++round) {
        first = 0;
        pool.Start(64, [&first](int) {
            volatile int spin = 0;
            for (int k = 0; k < 2000; ++k)
                spin = spin + k;
            first++;
        });
        pool.Run(16, [&](int) { early += first.load() == 64 ? 0 : 1; });
    }
    EXPECT_EQ(early.load(), 0);
}

// A stream runs each lane's parts in the order published, every task once, while other
// lanes go on; with no workers each part runs as it is published.
TEST(WorkerPoolTest, StreamRunsEachLanesPartsInOrder) {
    struct Case {
        int threads, lanes, parts;
    } cases[] = {{0, 5, 4}, {3, 12, 6}, {5, 18, 16}, {2, 1, 9}};
    for (const Case& c : cases) {
        eng::WorkerPool pool(c.threads);
        std::vector<std::atomic<int>> reached(static_cast<size_t>(c.lanes));
        std::atomic<int> outOfOrder{0}, runs{0};
        for (int round = 0; round < 3; ++round) {
            for (auto& r : reached)
                r = 0;
            pool.Open(c.lanes, [&](int lane, int part) {
                std::atomic<int>& r = reached[static_cast<size_t>(lane)];
                if (r.load() != part) outOfOrder++;
                volatile int spin = 0;
                for (int k = 0; k < 500 * (lane % 3 + 1); ++k)
                    spin = spin + k;
                r = part + 1;
                runs++;
            });
            for (int p = 0; p < c.parts; ++p) {
                pool.Publish();
                EXPECT_EQ(pool.parts(), p + 1);
            }
            EXPECT_TRUE(pool.started());
            pool.Wait();
            EXPECT_FALSE(pool.started());
            for (const auto& r : reached)
                EXPECT_EQ(r.load(), c.parts) << c.threads << " threads";
        }
        EXPECT_EQ(outOfOrder.load(), 0) << c.threads << " threads";
        EXPECT_EQ(runs.load(), 3 * c.lanes * c.parts) << c.threads << " threads";
    }
}

// Frames too small to wait for the workers come one after another: each part still runs
// once per lane, in order, whether the caller or a worker just woken runs it. Some streams
// are waited for with no part at all.
TEST(WorkerPoolTest, ManyTinyStreamsInARowRunEveryPartOnce) {
    for (int threads : {1, 5}) {
        eng::WorkerPool pool(threads);
        constexpr int kLanes = 6, kFrames = 3000;
        std::vector<std::atomic<int>> reached(kLanes);
        std::atomic<int> outOfOrder{0}, runs{0};
        int expected = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            for (auto& r : reached)
                r = 0;
            pool.Open(kLanes, [&](int lane, int part) {
                std::atomic<int>& r = reached[static_cast<size_t>(lane)];
                if (r.load() != part) outOfOrder++;
                r = part + 1;
                runs++;
            });
            const int parts = frame % 4; // 0 to 3
            for (int p = 0; p < parts; ++p)
                pool.Publish();
            pool.Wait();
            expected += parts * kLanes;
            for (const auto& r : reached)
                ASSERT_EQ(r.load(), parts) << threads << " threads, frame " << frame;
        }
        EXPECT_EQ(outOfOrder.load(), 0) << threads << " threads";
        EXPECT_EQ(runs.load(), expected) << threads << " threads";
    }
}

// A pool shuts down whether its workers sleep from the start, between frames, or were
// woken by a stream a moment ago.
TEST(WorkerPoolTest, PoolDestroyedWhileIdleShutsDown) {
    std::atomic<int> runs{0};
    for (int round = 0; round < 50; ++round) {
        { eng::WorkerPool never(4); }
        {
            eng::WorkerPool pool(4);
            pool.Run(8, [&runs](int) { runs++; });
        }
        {
            eng::WorkerPool pool(4);
            pool.Start(3, [&runs](int) { runs++; }); // the destructor waits for it
        }
    }
    EXPECT_EQ(runs.load(), 50 * 11);
}

} // namespace
