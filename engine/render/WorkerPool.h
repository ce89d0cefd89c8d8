#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

// A few threads kept for the life of the pool. Run hands out `count` numbered tasks to
// them and to the calling thread, and returns when every task is done. Start hands them
// to the workers alone and returns at once, so the caller can get on with other work;
// Wait (or the next Run or Start) finishes them, the caller helping.
class WorkerPool {
public:
    explicit WorkerPool(int threads); // threads besides the caller
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Run(int count, const std::function<void(int)>& task);
    void Start(int count, std::function<void(int)> task);
    void Wait();
    bool started() const { return started_; }
    int threads() const { return static_cast<int>(workers_.size()); }

private:
    void Work();
    void Drain();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* task_ = nullptr;
    std::function<void(int)> owned_; // the task of a Start
    bool started_ = false;           // a Start is not yet waited for
    int count_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;            // workers inside the current job
    unsigned generation_ = 0; // one per Run
    bool stop_ = false;
};

} // namespace eng
