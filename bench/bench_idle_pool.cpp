// The drawing threads' CPU when the game is paced: each 60 Hz frame hands the pool one or
// three streams of band work (three parts each, a few microseconds apart, as a frame does),
// then sleeps out the rest of the frame. What the workers spend beyond the work itself is
// what idle threads cost a phone's battery.
// Usage: build-bench/bench/bench_idle_pool [FRAMES]   (default 600, 10 s a row)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/render/WorkerPool.h"

namespace {

constexpr int kWorkers = 5;
constexpr int kLanes = 18;
constexpr int kParts = 3;
constexpr auto kFrame = std::chrono::microseconds(16667);

double CpuSeconds(int who) {
    rusage r{};
    getrusage(who, &r);
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

void Busy(std::chrono::microseconds span) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < span) {
    }
}

void Paced(int streams, int frames) {
    eng::WorkerPool pool(kWorkers);
    std::vector<long> done(kLanes);
    const double all = CpuSeconds(RUSAGE_SELF), caller = CpuSeconds(RUSAGE_THREAD);
    const auto began = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < streams; ++s) {
            pool.Open(kLanes, [&](int lane, int) {
                Busy(std::chrono::microseconds(15));
                ++done[static_cast<size_t>(lane)];
            });
            for (int p = 0; p < kParts; ++p) {
                pool.Publish();
                Busy(std::chrono::microseconds(20));
            }
            pool.Wait();
            Busy(std::chrono::microseconds(5));
        }
        std::this_thread::sleep_until(start + kFrame);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const double workers = (CpuSeconds(RUSAGE_SELF) - all) - (CpuSeconds(RUSAGE_THREAD) - caller);
    std::printf("%d stream(s) a frame: the workers' CPU %.2f ms a frame, %.1f %% of %d cores\n", streams,
                workers / frames * 1e3, workers / wall / kWorkers * 100, kWorkers);
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    Paced(1, frames);
    Paced(3, frames);
    return 0;
}
