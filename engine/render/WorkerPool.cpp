#include "engine/render/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace eng {
namespace {
// How long a worker keeps looking for the next part of an open stream before it sleeps:
// longer than the gaps between the parts of a frame.
constexpr auto kSpin = std::chrono::microseconds(300);
// How long it looks for the next stream once one is done, where the next came as soon last
// time: a frame may hand over a few streams microseconds apart (and frames drawn back to
// back come some 100 us apart), and waking a worker costs the next one 40 us or more.
constexpr auto kNextStream = std::chrono::microseconds(150);

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Sleeps on `cv` until `ready`. Whoever makes it ready and sees `sleepers` above zero takes
// the mutex before it notifies: a sleeper counts itself under the mutex before its last look.
template <class Ready>
void Sleep(std::mutex& mutex, std::condition_variable& cv, std::atomic<int>* sleepers, Ready ready) {
    std::unique_lock<std::mutex> lock(mutex);
    if (sleepers) sleepers->fetch_add(1);
    cv.wait(lock, ready);
    if (sleepers) sleepers->fetch_sub(1);
}

// Spins until `ready` or for `spin`, yielding now and then if `yield`; true if ready.
template <class Ready> bool Spin(std::chrono::microseconds spin, bool yield, Ready ready) {
    const auto start = std::chrono::steady_clock::now();
    for (int n = 1; !ready(); ++n) {
        if (n % 64 != 0) {
            Relax();
            continue;
        }
        if (std::chrono::steady_clock::now() - start >= spin) return false;
        if (yield) std::this_thread::yield();
    }
    return true;
}

// Spins until `ready`, yielding now and then, and sleeps once the spin is over.
template <class Ready>
void Await(std::mutex& mutex, std::condition_variable& cv, std::atomic<int>* sleepers, Ready ready) {
    if (!Spin(kSpin, true, ready)) Sleep(mutex, cv, sleepers, ready);
}

// Wakes every sleeper: all of them wait for the same change (rare: only a part long in
// coming puts them to sleep).
void WakeAll(std::mutex& mutex, std::condition_variable& cv, const std::atomic<int>& sleepers) {
    if (sleepers.load() == 0) return;
    { std::lock_guard<std::mutex> lock(mutex); }
    cv.notify_all();
}
} // namespace

struct alignas(64) WorkerPool::Bell {
    std::mutex mutex;
    std::condition_variable cv;
    bool asleep = false; // under `mutex`
};

WorkerPool::WorkerPool(int threads) {
    if (threads > 0) bells_ = std::make_unique<Bell[]>(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i)
        workers_.emplace_back([this, i] { Work(i); });
}

WorkerPool::~WorkerPool() {
    Wait();
    stop_ = true;
    for (int i = 0; i < threads(); ++i)
        Ring(i);
    for (auto& t : workers_)
        t.join();
}

void WorkerPool::Ring(int index) {
    if (index >= threads()) return;
    // The change it waits for is made before this, so either it sees that before it
    // sleeps or it is asleep when this looks.
    Bell& bell = bells_[static_cast<size_t>(index)];
    {
        std::lock_guard<std::mutex> lock(bell.mutex);
        if (!bell.asleep) return;
    }
    bell.cv.notify_one();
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
            Await(mutex_, part_, &partSleepers_,
                  [this, parts] { return closing_.load() || published_.load() != parts; });
            continue;
        }
        // What is left is being run by others. Once closing no part is coming, and the caller
        // picks up a lane that others let go of with work left.
        if (closing && !caller) return;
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
    const bool soon = std::chrono::steady_clock::now() - waitedAt_ < kNextStream;
    soonAfter_[place_] = soon;
    place_ = soon ? std::min(place_ + 1, kRow - 1) : 0; // the last place stands for all later ones
    sealed_.store(false); // last: a worker that finds it so sees the stream set up
    generation_.fetch_add(1);
    Ring(0);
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
    WakeAll(mutex_, part_, partSleepers_);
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
        // Before the close, so every worker that sees it sees this.
        nextSoon_.store(soonAfter_[place_]);
        closing_.store(true);
        WakeAll(mutex_, part_, partSleepers_);
        Drain(true);
        // Every part is drawn. A worker that joins from now on finds the stream sealed and
        // leaves it alone, so the frame never waits for a worker still waking up; one that
        // joined before is waited for. Either it counts itself busy before this looks, or
        // it sees the seal.
        sealed_.store(true);
        Await(mutex_, done_, nullptr, [this] { return busy_.load() == 0; });
        waitedAt_ = std::chrono::steady_clock::now();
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

void WorkerPool::Work(int index) {
    Bell& bell = bells_[static_cast<size_t>(index)];
    unsigned seen = 0;
    for (;;) {
        const auto opened = [&] { return stop_.load() || generation_.load() != seen; };
        if (!nextSoon_.load() || !Spin(kNextStream, false, opened)) {
            // The frame's work is done: sleep until the next stream opens.
            std::unique_lock<std::mutex> lock(bell.mutex);
            bell.asleep = true;
            bell.cv.wait(lock, opened);
            bell.asleep = false;
        }
        if (stop_.load()) return;
        seen = generation_.load();
        if (!sealed_.load()) {
            // Woken as a tree: each wakes two more, so the last is up after a few wake-ups.
            // Done before joining, so the caller's wait at the end never waits for it.
            Ring(2 * index + 1);
            Ring(2 * index + 2);
        }
        busy_.fetch_add(1);
        if (!sealed_.load()) Drain(false);
        if (busy_.fetch_sub(1) == 1) {
            { std::lock_guard<std::mutex> lock(mutex_); }
            done_.notify_one();
        }
    }
}

} // namespace eng
