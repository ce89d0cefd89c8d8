#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace eng {

void Scheduler::AddTimedCall(Component& owner, std::string operation, float delay, float rate) {
    calls_.push_back({Ref<Component>(&owner), &owner, std::move(operation),
                      static_cast<double>(Time::time()) + std::max(0.0f, delay), rate, nextOrder_++});
}

void Scheduler::CancelTimedCalls(const Component& owner, std::string_view operation) {
    for (auto& c : calls_)
        if (c.ownerKey == &owner && (operation.empty() || c.operation == operation)) c.cancelled = true;
}

bool Scheduler::HasTimedCall(const Component& owner, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const TimedCall& c) {
        return !c.cancelled && c.ownerKey == &owner && (operation.empty() || c.operation == operation);
    });
}

void Scheduler::RunTimedCalls() {
    const double now = Time::time();
    // Fire in due order; calls added while firing wait for the next frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= now) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due
                                              : calls_[a].order < calls_[b].order;
    });
    for (size_t i : due) {
        // Copy what we need: the call list may grow (and move) inside the operation.
        Component* owner = calls_[i].owner.get();
        if (calls_[i].cancelled) continue;
        if (!owner) {
            calls_[i].cancelled = true;
            continue;
        }
        std::string operation = calls_[i].operation;
        if (calls_[i].rate > 0) {
            // Catch up at most a few periods after a long frame, never spin.
            calls_[i].due = std::max(calls_[i].due + calls_[i].rate, now - calls_[i].rate * 4);
        } else {
            calls_[i].cancelled = true;
        }
        // CallOperation runs the operation inside the guard.
        if (!owner->CallOperation(operation))
            Log::Error("timed call: \"" + owner->name() + "\" has no operation \"" + operation + "\"");
    }
    std::erase_if(calls_, [](const TimedCall& c) { return c.cancelled || !c.owner; });
}

uint64_t Scheduler::StartRoutine(Component& owner, Routine routine, std::string name) {
    if (!routine.valid()) return 0;
    uint64_t id = nextRoutineId_++;
    if (name.empty()) name = owner.type() ? owner.type()->name + " routine" : std::string("routine");
    auto entry = std::make_unique<RoutineEntry>(
        RoutineEntry{Ref<Component>(&owner), &owner, std::move(routine), id, std::move(name)});
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    // Like a plain call, a new routine runs at once up to its first wait.
    if (!Advance(*raw)) raw->stopped = true;
    const bool stopped = raw->stopped; // the entry may be gone after the sweep below
    if (!runningRoutines_) std::erase_if(routines_, [](const auto& r) { return r->stopped; });
    return stopped ? 0 : id;
}

void Scheduler::StopRoutine(const Component& owner, uint64_t id) {
    for (auto& r : routines_)
        if (r->ownerKey == &owner && r->id == id) r->stopped = true;
    if (!runningRoutines_) std::erase_if(routines_, [](const auto& r) { return r->stopped; });
}

void Scheduler::StopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r->ownerKey == &owner) r->stopped = true;
    if (!runningRoutines_) std::erase_if(routines_, [](const auto& r) { return r->stopped; });
}

bool Scheduler::Advance(RoutineEntry& entry) {
    if (entry.stopped || !entry.owner) return false;
    Routine::Handle root = entry.routine.handle();
    if (root.done()) return false;
    bool running = true;
    // A wait's predicate runs here, outside the routine's body: it is guarded as well.
    const bool ok = Guard::Run(entry.name, &entry.owner->gameObject(), [&] { running = Step(root); });
    if (!ok) return false;
    if (root.promise().error) {
        // What the body threw; the routine ends, its owner and the frame go on.
        Guard::Report(entry.name, entry.owner ? &entry.owner->gameObject() : nullptr, root.promise().error);
        return false;
    }
    return running;
}

bool Scheduler::Step(Routine::Handle root) {
    Routine::Handle leaf = root;
    while (leaf.promise().child)
        leaf = leaf.promise().child;
    auto& p = leaf.promise();
    bool ready = Time::frameCount() > p.suspendFrame;
    if (ready) switch (p.waitKind) {
        case Routine::WaitKind::NextFrame:
            break;
        case Routine::WaitKind::Scaled:
            ready = Time::time() + 1e-6 >= p.waitUntilTime;
            break;
        case Routine::WaitKind::Unscaled:
            ready = Time::unscaledTime() + 1e-6 >= p.waitUntilTime;
            break;
        case Routine::WaitKind::Until:
            ready = !p.waitPredicate || p.waitPredicate();
            break;
        }
    if (!ready) return true;
    p.waitKind = Routine::WaitKind::NextFrame;
    p.suspendFrame = -1;
    p.waitPredicate = nullptr;
    p.waitUntilTime = 0;
    leaf.resume();
    return !root.done();
}

void Scheduler::RunRoutines() {
    if (runningRoutines_) return;
    runningRoutines_ = true;
    // Routines started during this pass were already advanced once; leave them for next frame.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry* entry = routines_[i].get();
        if (!Advance(*entry)) entry->stopped = true;
    }
    runningRoutines_ = false;
    std::erase_if(routines_, [](const auto& r) { return r->stopped || !r->owner; });
}

void Scheduler::Clear() {
    calls_.clear();
    routines_.clear();
}

} // namespace eng
