/*
 * Carries out the calls a component makes on itself, mostly by passing them to its world's
 * scheduler together with the component as owner. These calls reach the world through object_, so
 * the component must be attached to an object first. CallOperation instead looks the operation up
 * in the type's table and runs it at once.
 */
#include "engine/core/Component.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace eng {

void Component::SetEnabled(bool value) {
    // Setting the same value again does not notify the world.
    if (enabled_ == value) return;
    enabled_ = value;
    object_->world().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::Invoke(std::string_view operation, float delay) {
    // The same request as InvokeRepeating makes, with -1 in the place of a repeat rate.
    object_->world().scheduler().AddTimedCall(*this, std::string(operation), delay, -1);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float rate) {
    object_->world().scheduler().AddTimedCall(*this, std::string(operation), delay, rate);
}

void Component::CancelInvoke() {
    object_->world().scheduler().CancelTimedCalls(*this);
}

void Component::CancelInvoke(std::string_view operation) {
    // An empty name cancels nothing here; the overload without arguments is the one that drops the
    // lot.
    if (!operation.empty()) object_->world().scheduler().CancelTimedCalls(*this, operation);
}

bool Component::IsInvoking(std::string_view operation) const {
    return object_->world().scheduler().HasTimedCall(*this, operation);
}

namespace {
// "void Map::SetBgColor(eng::Color, float)" -> "Map::SetBgColor"
std::string FunctionName(const char* signature) {
    std::string_view s(signature);
    // The parameters go first, since they may hold blanks that the search for the last blank would
    // otherwise find.
    s = s.substr(0, s.find('('));
    if (auto blank = s.rfind(' '); blank != std::string_view::npos) s = s.substr(blank + 1);
    return std::string(s);
}
} // namespace

RoutineId Component::StartCoroutine(Routine routine, std::source_location where) {
    // The default argument is evaluated at the call, so this names the function that started the
    // routine.
    std::string name = "routine started in " + FunctionName(where.function_name());
    return RoutineId{object_->world().scheduler().StartRoutine(*this, std::move(routine), std::move(name))};
}

void Component::StopCoroutine(RoutineId id) {
    object_->world().scheduler().StopRoutine(*this, id.value);
}

void Component::StopAllCoroutines() {
    object_->world().scheduler().StopRoutines(*this);
}

bool Component::CallOperation(std::string_view operation, const OpArg& arg) {
    if (!type_) return false;
    const OperationInfo* op = type_->FindOperation(operation);
    if (!op) return false;
    auto name = [&] { return type_->name + "." + std::string(operation); };
    Guard::Run(name, object_, [&] { op->call(*this, arg); });
    return true;
}

} // namespace eng
