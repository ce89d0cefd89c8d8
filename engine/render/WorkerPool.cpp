#include "engine/render/WorkerPool.h"

namespace eng {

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

void WorkerPool::Drain() {
    for (int i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1))
        (*task_)(i);
}

void WorkerPool::Start(int count, std::function<void(int)> task) {
    Wait();
    if (count <= 0) return;
    if (workers_.empty()) {
        for (int i = 0; i < count; ++i)
            task(i);
        return;
    }
    owned_ = std::move(task);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = &owned_;
        count_ = count;
        next_.store(0);
        busy_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    started_ = true;
    wake_.notify_all();
}

void WorkerPool::Wait() {
    if (!started_) return;
    Drain();
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        task_ = nullptr;
    }
    started_ = false;
    owned_ = nullptr;
}

void WorkerPool::Run(int count, const std::function<void(int)>& task) {
    Wait();
    if (count <= 0) return;
    if (workers_.empty() || count == 1) {
        for (int i = 0; i < count; ++i)
            task(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = &task;
        count_ = count;
        next_.store(0);
        busy_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    Drain();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    task_ = nullptr;
}

void WorkerPool::Work() {
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
        }
        Drain();
        std::lock_guard<std::mutex> lock(mutex_);
        if (--busy_ == 0) done_.notify_one();
    }
}

} // namespace eng
