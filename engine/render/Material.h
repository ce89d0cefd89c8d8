#pragma once

#include <map>
#include <string>
#include <string_view>

namespace eng {

// How a sprite renderer draws, beyond its sprite and tint: a named shader with float
// properties. There is no shader language; the world renderer honours `nineSlice`
// (the sprite's border keeps its size while the object's scale stretches the middle),
// and the properties are data for whoever reads them.
class Material {
public:
    std::string shaderName;
    bool nineSlice = false;

    explicit Material(std::string shader = {}) : shaderName(std::move(shader)) {}

    void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
    // 0 for a property never set.
    float GetFloat(std::string_view property) const {
        auto it = floats_.find(property);
        return it == floats_.end() ? 0.0f : it->second;
    }
    bool HasProperty(std::string_view property) const { return floats_.find(property) != floats_.end(); }

private:
    std::map<std::string, float, std::less<>> floats_;
};

} // namespace eng
