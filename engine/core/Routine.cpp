/*
 * Records in a suspended routine's promise what it waits for: the kind, the frame it began and any
 * deadline or predicate. Nothing here resumes a routine.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace eng {

void Wait::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.suspendFrame = Time::frameCount();
    p.waitKind = Routine::WaitKind::Scaled;
    // An absolute deadline: Wait(0.5) begun at time 10 ends at 10.5.
    p.waitUntilTime = static_cast<double>(Time::time()) + seconds;
}

void WaitUnscaled::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.suspendFrame = Time::frameCount();
    p.waitKind = Routine::WaitKind::Unscaled;
    p.waitUntilTime = static_cast<double>(Time::unscaledTime()) + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitKind = Routine::WaitKind::NextFrame;
    h.promise().suspendFrame = Time::frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.suspendFrame = Time::frameCount();
    p.waitKind = Routine::WaitKind::Until;
    // The promise takes over the predicate, so this overload cannot be const like the others.
    p.waitPredicate = std::move(predicate);
}

} // namespace eng
