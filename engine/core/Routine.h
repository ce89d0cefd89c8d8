#pragma once

#include "engine/core/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace eng {

// A stepwise routine: a C++20 coroutine that a component starts and the engine resumes
// after every frame's updates. It may co_await Wait, WaitUnscaled, NextFrame, WaitUntil
// or another Routine (which then runs to its end first).
class Routine {
public:
    enum class WaitKind { NextFrame, Scaled, Unscaled, Until };

    struct promise_type {
        WaitKind waitKind = WaitKind::NextFrame;
        double waitUntilTime = 0;
        int64_t suspendFrame = -1; // waits end on a later frame than the one they began in
        std::function<bool()> waitPredicate;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                // A finished child hands control straight back to the routine that awaited it.
                if (auto p = h.promise().parent) {
                    p.promise().child = {};
                    if (h.promise().error && !p.promise().error) p.promise().error = h.promise().error;
                    return p;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a routine runs it at once up to its first wait; the awaiter resumes when it ends.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
        handle_.promise().parent = awaiting;
        awaiting.promise().child = handle_;
        return handle_;
    }
    void await_resume() {
        if (handle_) {
            auto err = handle_.promise().error;
            if (err) std::rethrow_exception(err);
        }
    }

private:
    void Destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// Waits this many seconds of scaled game time (never ends while the time scale is 0).
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits real seconds, whatever the time scale.
struct WaitUnscaled {
    explicit WaitUnscaled(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes after the next frame's updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes at the first frame on which the predicate holds (checked once a frame).
// g++ 12 destroys temporaries inside a co_await expression twice, so the predicate may
// capture only pointers and references (the routine's locals keep owners alive).
struct WaitUntil {
    template <class F> explicit WaitUntil(F p) : predicate(std::move(p)) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "capture pointers or references only: an owning capture would be released twice");
    }
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

} // namespace eng
