#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vector3.h"

namespace eng {

// One component of an object description: its type and its field values as text.
struct ComponentDesc {
    std::string type;
    bool enabled = true;
    std::vector<std::pair<std::string, std::string>> fields;
    int line = 0;
};

// A scene object as a prefab or scene file describes it, before it is built.
struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    std::string layer = "Default";
    bool active = true;
    Vector3 position;
    Vector3 rotation;
    Vector3 scale{1, 1, 1};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    // The root of an embedded prefab: references inside resolve from here.
    bool prefabRoot = false;
    std::string prefabRootName;
    std::string sourceFile;
    int line = 0;
};

} // namespace eng
