#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/OpArg.h"

namespace eng {

class Sprite;

// Keys for child objects of an animated object, by path from it ("body/arm"; empty for
// the object itself), and named operations called on the animated object at set times.
// Loaded from a ".anim" XML file:
//
//   <AnimationClip length="0.5" loop="1">
//     <Curve path="arm" property="position.x" interpolation="smooth">
//       <Key t="0" v="0"/> <Key t="0.25" v="0.3"/>
//     </Curve>
//     <Curve path="body" property="color"> <Key t="0" v="1 1 1 1"/> </Curve>
//     <Curve path="body" property="sprite"> <Key t="0" v="Sprites/Hero/body"/> </Curve>
//     <Curve path="fx" property="active"> <Key t="0" v="0"/> <Key t="0.2" v="1"/> </Curve>
//     <Event t="0.2" op="Event_MakeNormalAtk_1"/>
//     <Event t="0.3" op="SetMoveForward" float="2.5"/>
//   </AnimationClip>
//
// Properties: position.x, position.y, rotation.z, scale.x, scale.y (local), color
// ("r g b a" or "#rrggbb[aa]") or one of color.r/g/b/a, alpha (= color.a), sprite (a
// resource path), active (0 or 1). Sprite and active keys always step. Event arguments:
// none, or one of int="", float="" or string="". The length defaults to the last key or
// event; loop is the default of the states that play the clip.
class AnimationClip {
public:
    enum class Property {
        PositionX,
        PositionY,
        RotationZ,
        ScaleX,
        ScaleY,
        ColorR,
        ColorG,
        ColorB,
        ColorA,
        Sprite,
        Active
    };

    struct SpriteKey {
        float time;
        std::shared_ptr<Sprite> sprite;
    };
    struct Track {
        Property property;
        AnimationCurve curve;           // every property but sprites
        std::vector<SpriteKey> sprites; // sprites only, in time order
    };
    // The tracks of one child path, which an animator resolves to one object.
    struct Binding {
        std::string path;
        std::vector<Track> tracks;
        bool needsRenderer = false;
    };
    struct ClipEvent {
        float time;
        std::string operation;
        OpArg arg;
    };

    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<Binding> bindings;
    std::vector<ClipEvent> events; // in time order

    static std::shared_ptr<AnimationClip> LoadResource(const std::string& path);
    static std::vector<std::string> ResourceExtensions() { return {".anim"}; }
    // Null, with the reason in error, when the text is not a clip.
    static std::shared_ptr<AnimationClip> FromXml(std::string_view text, const std::string& name,
                                                  std::string& error);

    // The sprite a sprite track shows at this time (the first key's before it).
    static const std::shared_ptr<Sprite>& SpriteAt(const Track& track, float time);
};

} // namespace eng
