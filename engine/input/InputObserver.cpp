/*
 * Holds the one installed observer as a plain pointer that it does not own; uninstalling an
 * observer that was since replaced changes nothing.
 */
#include "engine/input/InputObserver.h"

namespace eng {
namespace {
InputObserver*& installed() {
    static InputObserver* observer = nullptr;
    return observer;
}
} // namespace

void InputObserver::Install(InputObserver* observer) {
    installed() = observer;
}

void InputObserver::Uninstall(InputObserver* observer) {
    if (installed() == observer) installed() = nullptr;
}

InputObserver* InputObserver::current() {
    return installed();
}

} // namespace eng
