#pragma once

#include <string>

#include "engine/core/OpArg.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {

// An operation bound in data: "path:Type.Operation" or "path:Type.Operation(arg)".
// Buttons, editor events and animation hooks call these.
struct Binding {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    OpArg arg;
    std::string text;

    // Calls the operation on the first component of that type on the target; false when
    // the target is gone or has no such component.
    bool Invoke() const;
    bool Invoke(const OpArg& overrideArg) const;
};

} // namespace eng
