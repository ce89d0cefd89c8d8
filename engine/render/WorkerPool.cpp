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

void WorkerPool::RunOne(int t) {
    const int part = t / lanes_, lane = t % lanes_;
    std::atomic<int>& done = laneDone_[static_cast<size_t>(lane)];
    // The lane's part before was handed out earlier and is being run.
    for (int n = 1; done.load(std::memory_order_acquire) < part; ++n) {
        if (n % 64 == 0)
            std::this_thread::yield();
        else
            Relax();
    }
    task_(lane, part);
    done.store(part + 1, std::memory_order_release);
}

void WorkerPool::Drain(bool caller) {
    for (;;) {
        int t = next_.load();
        if (t < published_.load() * lanes_) {
            if (next_.compare_exchange_weak(t, t + 1)) RunOne(t);
            continue;
        }
        if (closing_.load()) {
            // The last part was published before the stream closed.
            if (next_.load() >= published_.load() * lanes_) return;
            continue;
        }
        if (caller) return;
        Await(mutex_, wake_, &sleepers_, [this] {
            return stop_.load() || closing_.load() || next_.load() < published_.load() * lanes_;
        });
        if (stop_.load()) return;
    }
}

void WorkerPool::Open(int lanes, std::function<void(int, int)> task) {
    Wait();
    if (lanes <= 0) return;
    task_ = std::move(task);
    lanes_ = lanes;
    if (laneCapacity_ < lanes) {
        laneDone_ = std::make_unique<std::atomic<int>[]>(static_cast<size_t>(lanes));
        laneCapacity_ = lanes;
    }
    for (int i = 0; i < lanes; ++i)
        laneDone_[static_cast<size_t>(i)].store(0, std::memory_order_relaxed);
    published_.store(0);
    next_.store(0);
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
