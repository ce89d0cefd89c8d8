#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

// A few threads kept for the life of the pool. Run hands out `count` numbered tasks to
// them and to the calling thread, and returns when every task is done. Start hands them
// to the workers alone and returns at once, so the caller can get on with other work;
// Wait (or the next Run, Start or Open) finishes them, the caller helping.
//
// A stream (Open, then Publish for each part) runs tasks in `lanes` lanes, part after
// part: a thread takes a lane and runs the parts published so far in order, other lanes
// go on, so the workers never stop at a barrier between parts. Workers waiting for the next
// part spin a little before they sleep, so handing over a part costs no wake-up. Once a
// stream is waited for they sleep at once, unless the stream that followed the one in this
// place of the row (counted from the last long pause, e.g. a frame's first, second, ...)
// came sooner than a wake-up costs: then they look for it a moment first. Opening a stream
// wakes one, who wakes two more, and so on: the caller pays for one wake-up, not for all.
class WorkerPool {
public:
    explicit WorkerPool(int threads); // threads besides the caller
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Run(int count, const std::function<void(int)>& task);
    void Start(int count, std::function<void(int)> task);
    // `task(lane, part)`; nothing runs until the first Publish.
    void Open(int lanes, std::function<void(int, int)> task);
    // One more part of every lane may run (the caller fills in what it reads first).
    void Publish();
    void Wait();
    bool started() const { return open_; }
    // Parts published in the open stream.
    int parts() const { return published_.load(std::memory_order_relaxed); }
    int threads() const { return static_cast<int>(workers_.size()); }

private:
    struct Bell; // one worker's own sleep, so waking it wakes no other

    void Work(int index);
    // Wakes the worker if it sleeps between streams.
    void Ring(int index);
    // Runs the open stream's tasks; the caller's share ends when all published are done.
    void Drain(bool caller);
    // Runs the lane's published parts unless another thread has it.
    bool RunLane(int lane);

    std::unique_ptr<Bell[]> bells_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable part_, done_; // next part or the close; workers done
    std::function<void(int, int)> task_;
    std::unique_ptr<std::atomic<int>[]> laneDone_;   // parts done, per lane
    std::unique_ptr<std::atomic<bool>[]> laneTaken_; // a thread is running the lane
    int lanes_ = 0, laneCapacity_ = 0;
    bool open_ = false;                // a stream is not yet waited for
    std::atomic<int> published_{0};    // parts
    std::atomic<bool> closing_{false}; // Wait was called: no more parts
    std::atomic<unsigned> generation_{0};
    std::atomic<int> partSleepers_{0}; // workers asleep until the next part or the close
    std::atomic<int> busy_{0};         // workers inside the current stream
    std::atomic<bool> sealed_{true};   // the stream is done: workers joining late leave it
    std::atomic<bool> stop_{false};
    // The caller's record of the pauses between streams, by place in a row of streams that
    // came soon after each other: whether the next came soon after the stream in that place.
    static constexpr int kRow = 8;
    bool soonAfter_[kRow] = {};
    int place_ = 0; // the open stream's
    std::chrono::steady_clock::time_point waitedAt_{};
    std::atomic<bool> nextSoon_{false}; // the caller expects the next stream soon
};

} // namespace eng
