/*
 * Runs an operation named in data by searching the target's components in order and calling the
 * first match through Guard::Run.
 */
#include "engine/core/Binding.h"

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace eng {

bool Binding::Invoke() const {
    return Invoke(arg);
}

bool Binding::Invoke(const OpArg& callArg) const {
    SceneObject* obj = target.get();
    // A target that is gone ends the call quietly; the warning below is for a living object
    // without the operation.
    if (!obj) return false;
    for (auto& c : obj->components()) {
        const TypeInfo* t = c->type();
        // A component of the right type that lacks the operation is passed over too.
        if (!t || !t->IsA(component)) continue;
        if (const OperationInfo* op = t->FindOperation(operation)) {
            // The binding's own text names the handler: "path:Type.Operation".
            auto name = [this] { return text.empty() ? component + "." + operation : text; };
            Guard::Run(name, obj, [&] { op->call(*c, callArg); });
            return true;
        }
    }
    Log::Warning("binding \"" + text + "\": no " + component + "." + operation + " on \"" + obj->name + "\"");
    return false;
}

} // namespace eng
