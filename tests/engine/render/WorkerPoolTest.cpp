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

} // namespace
