/*
 * Collects load errors and carries out the work that must wait until the object tree is built.
 * Fail and FailAt turn a location into a message, log it and keep it in the error list, without
 * throwing. Deferred work runs in the order it was added and gets this context, so it can resolve
 * paths or report errors.
 */
#include "engine/core/LoadContext.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {

std::string LoadContext::Describe(const Location& where) {
    std::string s = where.file.empty() ? std::string("<memory>") : where.file;
    if (!where.object.empty()) s += ": object \"" + where.object + "\"";
    if (!where.component.empty()) s += ", component \"" + where.component + "\"";
    if (!where.field.empty()) s += ", field \"" + where.field + "\"";
    return s;
}

void LoadContext::Fail(std::string_view problem) {
    FailAt(location, problem);
}

void LoadContext::FailAt(const Location& where, std::string_view problem) {
    std::string message = Describe(where) + ": " + std::string(problem);
    Log::Error(message);
    errors.push_back(std::move(message));
}

void LoadContext::Defer(std::function<void(LoadContext&)> work) {
    deferred_.push_back(std::move(work));
}

void LoadContext::RunDeferred() {
    // Deferred work may defer more (a reference inside a nested instance).
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before the call, because work that calls Defer may reallocate the vector under
        // it.
        auto work = std::move(deferred_[i]);
        work(*this);
    }
    deferred_.clear();
}

SceneObject* LoadContext::Resolve(const Scope& s, std::string_view path) const {
    if (path.empty()) return nullptr;
    // "Hero/body/arm" splits into "Hero", which picks the start object, and "body/arm", which is
    // searched for below it.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    SceneObject* start = nullptr;
    // A scene's root list takes precedence over a single root, and the first root with a matching
    // name wins.
    if (s.sceneRoots) {
        for (SceneObject* r : *s.sceneRoots)
            if (r && r->name == first) {
                start = r;
                break;
            }
    } else if (s.root && (first == s.rootName || first == ".")) {
        start = s.root;
    }
    if (!start) return nullptr;
    if (rest.empty()) return start;
    Transform* t = start->transform().Find(rest);
    return t ? &t->gameObject() : nullptr;
}

} // namespace eng
