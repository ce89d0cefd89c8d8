#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectDesc.h"

namespace eng {

// A scene-object template read from an XML file under the resources root:
//   <Prefab>
//     <Object name="Hero" tag="Hero" layer="Hero" position="0 0 0">
//       <Component type="ACTHero" speed="3"/>
//       <Object name="body"> ... </Object>
//       <Instance prefab="Prefabs/Shadow" name="shadow" position="0 -0.1"/>
//     </Object>
//   </Prefab>
// An <Instance> may override what it instances: <Set path=".." component=".." field=".."
// value=".."/> changes a field below it, and an <Object> (or <Instance>) inside it is
// added under the instance's root, or under the object its "parent" path names.
class Prefab {
public:
    std::string name; // the root object's name, which the template dictionary keys by
    std::string path; // resource path
    ObjectDesc root;

    static std::shared_ptr<Prefab> LoadResource(const std::string& path);
    static std::vector<std::string> ResourceExtensions() { return {".xml"}; }
};

} // namespace eng
