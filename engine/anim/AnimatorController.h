#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AnimationClip;

// A state machine of clips: parameters, states and the transitions between them (one
// layer). Loaded from a ".controller" XML file:
//
//   <AnimatorController default="idle">
//     <Parameters>
//       <Bool name="run"/> <Int name="atk" default="0"/> <Float name="speed"/> <Trigger name="damage"/>
//     </Parameters>
//     <State name="idle" tag="idle" clip="Animation/Test/Idle" speed="1" loop="1">
//       <Transition to="run"> <Condition param="run" mode="true"/> </Transition>
//     </State>
//     <State name="atk1" tag="atk" clip="Animation/Test/Attack">
//       <Transition to="idle" exitTime="1"/>
//     </State>
//     <AnyState>
//       <Transition to="damage" canTransitionToSelf="1"> <Condition param="damage" mode="trigger"/>
//       </Transition>
//     </AnyState>
//   </AnimatorController>
//
// Condition modes: true / false (bools; "true" also tests a trigger), trigger, equals,
// notEquals, greater, less (ints, with value=""; greater and less also for floats).
// A transition fires when all its conditions hold and, with an exit time, once the
// state's normalised time reaches it. The default state is the first one unless named.
// A state's loop defaults to its clip's.
class AnimatorController {
public:
    enum class ParamType { Bool, Int, Float, Trigger };
    enum class Mode { True, False, Equals, NotEquals, Greater, Less };

    struct Parameter {
        std::string name;
        ParamType type;
        float defaultValue = 0;
    };
    struct Condition {
        int parameter;
        Mode mode;
        float threshold = 0;
    };
    struct Transition {
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        bool canTransitionToSelf = true; // any-state transitions only
    };
    struct State {
        std::string name, tag;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1;
        bool loop = false;
        std::vector<Transition> transitions;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> anyState; // checked before the current state's own
    int defaultState = 0;

    int FindParameter(std::string_view parameter) const;
    int FindState(std::string_view state) const;

    static std::shared_ptr<AnimatorController> LoadResource(const std::string& path);
    static std::vector<std::string> ResourceExtensions() { return {".controller"}; }
    // Null, with the reason in error, when the text is not a valid controller.
    static std::shared_ptr<AnimatorController> FromXml(std::string_view text, const std::string& name,
                                                       std::string& error);
};

} // namespace eng
