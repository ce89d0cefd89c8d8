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

} // namespace
