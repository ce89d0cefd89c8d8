#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace eng {

class SceneObject;

// The one boundary where handlers that the engine dispatches (button presses, clicks,
// drags and drops, timed calls, routines, tween callbacks, animation events) meet the
// frame: whatever one throws is logged with the handler's name and the object's scene
// path, recorded as a "fault" event, and the frame goes on.
class Guard {
public:
    // Runs fn; false when it threw (the error is reported, never passed on). The handler's
    // name is text, or a callable that makes it, for hot paths that name only on failure.
    template <class N, class F> static bool Run(const N& handler, const SceneObject* object, F&& fn) {
        try {
            std::forward<F>(fn)();
            return true;
        } catch (...) {
            if constexpr (std::is_invocable_v<const N&>)
                Report(handler(), object, std::current_exception());
            else
                Report(handler, object, std::current_exception());
            return false;
        }
    }
    // For a caller that has the error already (a routine keeps what its body threw).
    static void Report(std::string_view handler, const SceneObject* object, std::exception_ptr error);
    // "Canvas/Pack/Slot0": the names from the root down; "?" without an object.
    static std::string PathOf(const SceneObject* object);
    // Faults reported since the start (tests and the bot read it).
    static int FaultCount();
};

} // namespace eng
