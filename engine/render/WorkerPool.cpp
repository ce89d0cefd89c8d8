#include "engine/render/WorkerPool.h"

#include <chrono>

namespace eng {
namespace {
// How long an idle worker keeps looking for work before it sleeps: longer than the gaps
// between the parts of a frame, short enough to cost little between frames.
constexpr auto kSpin = std::chrono::microseconds(300);

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Spins until `ready`, yielding now and then, and sleeps on `cv` once the spin is over.
template <class Ready>
void Await(std::mutex& mutex, std::condition_variable& cv, std::atomic<int>* sleepers, Ready ready) {
    const auto start = std::chrono::steady_clock::now();
    for (int n = 1; !ready(); ++n) {
        if (n % 64 != 0) {
            Relax();
            continue;
        }
        if (std::chrono::steady_clock::now() - start < kSpin) {
            std::this_thread::yield();
            continue;
        }
        std::unique_lock<std::mutex> lock(mutex);
        if (sleepers) sleepers->fetch_add(1);
        cv.wait(lock, ready);
        // Woken one at a time, each waking the next: whoever hands over work pays for one
        // wake-up, not for all. Every sleeper is waiting for what woke this one.
        if (sleepers && sleepers->fetch_sub(1) > 1) cv.notify_one();
        return;
    }
}
} // namespace

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i)
        workers_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    Wait();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_)
        t.join();
}

void WorkerPool::WakeSleepers() {
    // A worker counts itself a sleeper before it looks at the state for the last time,
    // so either it sees the change or it is counted here.
    if (sleepers_.load() == 0) return;
    { std::lock_guard<std::mutex> lock(mutex_); }
    wake_.notify_one();
}

bool WorkerPool::RunLane(int lane) {
    std::atomic<bool>& taken = laneTaken_[static_cast<size_t>(lane)];
    bool expected = false;
    if (taken.load(std::memory_order_relaxed) || !taken.compare_exchange_strong(expected, true)) return false;
    // One thread at a time runs a lane, every part published so far, its rows kept in the cache.
    std::atomic<int>& done = laneDone_[static_cast<size_t>(lane)];
    for (int part = done.load(); part < published_.load(); ++part) {
        task_(lane, part);
        done.store(part + 1);
    }
    taken.store(false);
    return true;
}

void WorkerPool::Drain(bool caller) {
    for (int n = 1;; ++n) {
        // Read before `parts`: once closing, the parts read after are the last.
        const bool closing = closing_.load();
        const int parts = published_.load();
        bool ran = false, left = false;
        for (int lane = 0; lane < lanes_; ++lane) {
            if (laneDone_[static_cast<size_t>(lane)].load() >= parts) continue;
            left = true;
            ran = RunLane(lane) || ran;
        }
        if (ran) continue;
        if (!left) {
            if (closing) return;
            if (caller) return;
            Await(mutex_, wake_, &sleepers_,
                  [this, parts] { return stop_.load() || closing_.load() || published_.load() != parts; });
            if (stop_.load()) return;
            continue;
        }
        // What is left is being run by others.
        if (n % 64 == 0)
            std::this_thread::yield();
        else
            Relax();
    }
}

void WorkerPool::Open(int lanes, std::function<void(int, int)> task) {
    Wait();
    if (lanes <= 0) return;
    task_ = std::move(task);
    lanes_ = lanes;
    if (laneCapacity_ < lanes) {
        laneDone_ = std::make_unique<std::atomic<int>[]>(static_cast<size_t>(lanes));
        laneTaken_ = std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(lanes));
        laneCapacity_ = lanes;
    }
    for (int i = 0; i < lanes; ++i) {
        laneDone_[static_cast<size_t>(i)].store(0, std::memory_order_relaxed);
        laneTaken_[static_cast<size_t>(i)].store(false, std::memory_order_relaxed);
    }
    published_.store(0);
    closing_.store(false);
    open_ = true;
    if (workers_.empty()) return;
    busy_.store(static_cast<int>(workers_.size()));
    generation_.fetch_add(1);
    WakeSleepers();
}

void WorkerPool::Publish() {
    if (!open_) return;
    if (workers_.empty()) {
        const int part = published_.load();
        for (int lane = 0; lane < lanes_; ++lane)
            task_(lane, part);
        published_.store(part + 1);
        return;
    }
    published_.fetch_add(1);
    WakeSleepers();
}

void WorkerPool::Start(int count, std::function<void(int)> task) {
    Wait();
    if (count <= 0) return;
    Open(count, [task = std::move(task)](int lane, int) { task(lane); });
    Publish();
}

void WorkerPool::Wait() {
    if (!open_) return;
    if (!workers_.empty()) {
        closing_.store(true);
        WakeSleepers();
        Drain(true);
        Await(mutex_, done_, nullptr, [this] { return busy_.load() == 0; });
    }
    task_ = nullptr;
    open_ = false;
}

void WorkerPool::Run(int count, const std::function<void(int)>& task) {
    Wait();
    if (count <= 0) return;
    if (workers_.empty() || count == 1) {
        for (int i = 0; i < count; ++i)
            task(i);
        return;
    }
    Start(count, task);
    Wait();
}

void WorkerPool::Work() {
    unsigned seen = 0;
    for (;;) {
        Await(mutex_, wake_, &sleepers_, [&] { return stop_.load() || generation_.load() != seen; });
        if (stop_.load()) return;
        seen = generation_.load();
        Drain(false);
        if (busy_.fetch_sub(1) == 1) {
            { std::lock_guard<std::mutex> lock(mutex_); }
            done_.notify_one();
        }
    }
}

} // namespace eng
