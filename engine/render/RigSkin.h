#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace eng {

class LoadContext;

// Dresses a rig in one skin. The rig prefab draws its parts from the neutral skin's
// folder; when the rig is built, every renderer below whose sprite sits in a folder of
// that name draws the part of the same name from the skin's folder beside it instead
// ("Sprites/Characters/Rig/hips" becomes "Sprites/Characters/Thug/hips"). Done while the
// tree is built, so the fighter is drawn in its skin from its first frame.
class RigSkin : public Component {
public:
    static constexpr std::string_view kNeutral = "Rig";

    std::string skin{kNeutral};

    void SetSkin(std::string_view name, LoadContext& ctx);
    // The sprite path `path` takes in `skinName`, or `path` itself when it is not a
    // part of the neutral skin.
    static std::string Reskinned(std::string_view path, std::string_view skinName);

private:
    void Dress(LoadContext& ctx);
};

} // namespace eng
