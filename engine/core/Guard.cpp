/*
 * Turns a caught exception into a fault count, an error log line and a "fault" event, both naming
 * the object by its scene path.
 */
#include "engine/core/Guard.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {
namespace {
int& faults() {
    static int count = 0;
    return count;
}
} // namespace

std::string Guard::PathOf(const SceneObject* object) {
    if (!object) return "?";
    std::string path = object->name;
    for (const SceneObject* p = object->parent(); p; p = p->parent())
        path = p->name + "/" + path;
    return path;
}

// Rethrowing is how the message is got out of an exception_ptr. A null error, or one not derived
// from std::exception, keeps the default text.
void Guard::Report(std::string_view handler, const SceneObject* object, std::exception_ptr error) {
    std::string what = "an unknown error";
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    ++faults();
    const std::string path = PathOf(object);
    Log::Error(std::string(handler) + " on \"" + path + "\" failed: " + what);
    EventLog::Record("fault", {{"handler", handler}, {"path", path}, {"error", what}});
}

int Guard::FaultCount() {
    return faults();
}

} // namespace eng
