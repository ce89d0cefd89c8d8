#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SceneObject;

// Where a prefab or scene is being built: the file, object and field being read (for
// messages), the scope that reference paths resolve in, and the work left for when
// the whole tree exists.
class LoadContext {
public:
    // References inside a prefab resolve from its root, named by its first path segment;
    // in a scene the first segment names one of the scene's root objects.
    struct Scope {
        SceneObject* root = nullptr;
        std::string rootName;
        const std::vector<SceneObject*>* sceneRoots = nullptr;
    };
    struct Location {
        std::string file, object, component, field;
    };

    explicit LoadContext(std::string file = {}) { location.file = std::move(file); }

    Location location;
    Scope scope;
    std::vector<std::string> errors;

    // Records an error at the current location (and logs it).
    void Fail(std::string_view problem);
    void FailAt(const Location& where, std::string_view problem);
    static std::string Describe(const Location& where);

    // Runs once every object of the tree has been built.
    void Defer(std::function<void(LoadContext&)> work);
    void RunDeferred();

    SceneObject* Resolve(const Scope& scope, std::string_view path) const;

private:
    std::vector<std::function<void(LoadContext&)>> deferred_;
};

} // namespace eng
