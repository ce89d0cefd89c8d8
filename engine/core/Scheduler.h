#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {

class Component;

// Timed calls (a registered operation after a delay, optionally repeating, in scaled
// time) and routines, both owned by a component and dropped when it is destroyed.
class Scheduler {
public:
    void AddTimedCall(Component& owner, std::string operation, float delay, float rate);
    void CancelTimedCalls(const Component& owner, std::string_view operation = {});
    bool HasTimedCall(const Component& owner, std::string_view operation) const;

    // name: what the logs call the routine when it fails (where it was started).
    uint64_t StartRoutine(Component& owner, Routine routine, std::string name = {});
    void StopRoutine(const Component& owner, uint64_t id);
    void StopRoutines(const Component& owner);
    size_t RoutineCount() const { return routines_.size(); }

    void RunTimedCalls();
    void RunRoutines();
    void Clear();

private:
    struct TimedCall {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string operation;
        double due;
        float rate; // < 0: once
        uint64_t order;
        bool cancelled = false;
    };
    struct RoutineEntry {
        Ref<Component> owner;
        const Component* ownerKey;
        Routine routine;
        uint64_t id;
        std::string name;
        bool stopped = false;
    };
    // Resumes the innermost awaited routine while its wait is over; false once finished.
    bool Advance(RoutineEntry& entry);
    static bool Step(Routine::Handle root);

    std::vector<TimedCall> calls_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_; // stable: routines start routines
    uint64_t nextOrder_ = 1;
    uint64_t nextRoutineId_ = 1;
    bool runningRoutines_ = false;
};

} // namespace eng
