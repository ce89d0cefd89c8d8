/*
 * Builds an AnimatorController from XML and turns every name in it into an index. FromXml reads
 * parameters, then all states, then the transitions, because ReadTransition resolves names against
 * what has been stored so far. The first error ends the load with a null result and a message, so
 * a caller gets a whole controller or none. Animator relies on this: it indexes states and
 * parameters by the stored numbers without checking them.
 */
#include "engine/anim/AnimatorController.h"

#include <pugixml.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/XmlResource.h"

namespace eng {

namespace {
using C = AnimatorController;

// Several spellings may share one mode: "true", "if" and "trigger" all become Mode::True. The
// comparison is case-sensitive.
struct ModeName {
    std::string_view name;
    C::Mode mode;
};
constexpr ModeName kModes[] = {
    {"true", C::Mode::True},           {"if", C::Mode::True},         {"trigger", C::Mode::True},
    {"false", C::Mode::False},         {"ifNot", C::Mode::False},     {"equals", C::Mode::Equals},
    {"notEquals", C::Mode::NotEquals}, {"greater", C::Mode::Greater}, {"less", C::Mode::Less}};

// Bools and triggers take only the true and false tests, ints only the numeric ones. Floats take
// greater and less but not equals, which Holds would evaluate on truncated values.
bool ModeFits(C::ParamType type, C::Mode mode) {
    switch (type) {
    case C::ParamType::Bool:
    case C::ParamType::Trigger:
        return mode == C::Mode::True || mode == C::Mode::False;
    case C::ParamType::Int:
        return mode != C::Mode::True && mode != C::Mode::False;
    case C::ParamType::Float:
        return mode == C::Mode::Greater || mode == C::Mode::Less;
    }
    return false;
}

// Needs all parameters and states to be in c already. On failure out may be half filled, and the
// callers drop it.
bool ReadTransition(const C& c, const pugi::xml_node& node, C::Transition& out, std::string& error) {
    std::string to = node.attribute("to").as_string();
    out.to = c.FindState(to);
    if (out.to < 0) {
        error = "a transition goes to the unknown state \"" + to + "\"";
        return false;
    }
    // The attribute's presence switches the exit time on, so a value of 0 is still an exit time
    // and lets the transition fire on the state's first step.
    if (auto exit = node.attribute("exitTime")) {
        out.hasExitTime = true;
        out.exitTime = exit.as_float(1);
    }
    out.canTransitionToSelf = node.attribute("canTransitionToSelf").as_bool(true);
    for (pugi::xml_node cond : node.children("Condition")) {
        std::string param = cond.attribute("param").as_string();
        int index = c.FindParameter(param);
        if (index < 0) {
            error = "a transition to \"" + to + "\" tests the unknown parameter \"" + param + "\"";
            return false;
        }
        // Without a mode the test is "true", which ModeFits rejects for ints and floats, so their
        // conditions have to name one.
        std::string_view modeText = cond.attribute("mode").as_string("true");
        const ModeName* mode = nullptr;
        for (const auto& m : kModes)
            if (m.name == modeText) mode = &m;
        if (!mode || !ModeFits(c.parameters[index].type, mode->mode)) {
            error = "mode \"" + std::string(modeText) + "\" does not fit parameter \"" + param + "\"";
            return false;
        }
        out.conditions.push_back({index, mode->mode, cond.attribute("value").as_float(0)});
    }
    if (out.conditions.empty() && !out.hasExitTime) {
        // Nothing would ever end the state otherwise.
        out.hasExitTime = true;
        out.exitTime = 1;
    }
    return true;
}
} // namespace

// A linear search that returns the first match, or -1. FromXml rejects duplicate names, so in a
// loaded controller the match is the only one.
int AnimatorController::FindParameter(std::string_view parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// Only a failure in FromXml is logged here, with the file's own path; a file that cannot be
// located or read just gives null. The controller's name is the resource path that was asked for.
std::shared_ptr<AnimatorController> AnimatorController::LoadResource(const std::string& path) {
    auto file = Resources::Locate(path, ResourceExtensions());
    if (file.empty()) return nullptr;
    auto text = XmlResource::Read(file);
    if (!text) return nullptr;
    std::string error;
    auto controller = FromXml(*text, path, error);
    if (!controller) Log::Error(file.string() + ": " + error);
    return controller;
}

// Loads the clips that the states name as it goes, so a missing clip fails the whole controller.
std::shared_ptr<AnimatorController> AnimatorController::FromXml(std::string_view text,
                                                                const std::string& name, std::string& error) {
    pugi::xml_document doc;
    if (!XmlResource::Parse(text, doc, error)) return nullptr;
    pugi::xml_node root = doc.child("AnimatorController");
    if (!root) {
        error = "no <AnimatorController> root";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = name;

    for (pugi::xml_node p : root.child("Parameters").children()) {
        std::string_view kind = p.name();
        Parameter param{p.attribute("name").as_string(), ParamType::Bool, 0};
        if (kind == "Bool")
            param.type = ParamType::Bool;
        else if (kind == "Int")
            param.type = ParamType::Int;
        else if (kind == "Float")
            param.type = ParamType::Float;
        else if (kind == "Trigger")
            param.type = ParamType::Trigger;
        else {
            error = "unknown parameter kind <" + std::string(kind) + ">";
            return nullptr;
        }
        // Checked before the parameter is stored, so the search sees only earlier ones and cannot
        // match the parameter itself.
        if (param.name.empty() || c->FindParameter(param.name) >= 0) {
            error = "a parameter without a name or named twice: \"" + param.name + "\"";
            return nullptr;
        }
        // Triggers have no branch: they start unset, and a default written on one is ignored.
        if (param.type == ParamType::Bool)
            param.defaultValue = p.attribute("default").as_bool(false) ? 1.f : 0.f;
        else if (param.type == ParamType::Int)
            param.defaultValue = static_cast<float>(p.attribute("default").as_int(0));
        else if (param.type == ParamType::Float)
            param.defaultValue = p.attribute("default").as_float(0);
        c->parameters.push_back(std::move(param));
    }

    // States first, so that transitions may name states further down.
    for (pugi::xml_node s : root.children("State")) {
        State state;
        state.name = s.attribute("name").as_string();
        if (state.name.empty() || c->FindState(state.name) >= 0) {
            error = "a state without a name or named twice: \"" + state.name + "\"";
            return nullptr;
        }
        state.tag = s.attribute("tag").as_string();
        state.speed = s.attribute("speed").as_float(1);
        // A state without a clip is valid; Animator then treats it as a pass of one second that
        // moves nothing.
        if (std::string clip = s.attribute("clip").as_string(); !clip.empty()) {
            state.clip = Resources::Load<AnimationClip>(clip);
            if (!state.clip) {
                error = "state \"" + state.name + "\" plays the missing clip \"" + clip + "\"";
                return nullptr;
            }
        }
        // An explicit attribute wins over the clip, so loop="0" plays a looping clip once. With
        // neither attribute nor clip the state does not loop.
        state.loop = s.attribute("loop").as_bool(state.clip && state.clip->loop);
        c->states.push_back(std::move(state));
    }
    // Guarantees that the initial defaultState of 0 names a real state when the root has no
    // default attribute.
    if (c->states.empty()) {
        error = "no states";
        return nullptr;
    }
    // Counts along with the State elements. The first pass stored exactly one state for each
    // element or gave up, so element i and states[i] belong together.
    size_t i = 0;
    for (pugi::xml_node s : root.children("State")) {
        for (pugi::xml_node t : s.children("Transition")) {
            Transition tr;
            if (!ReadTransition(*c, t, tr, error)) return nullptr;
            c->states[i].transitions.push_back(std::move(tr));
        }
        ++i;
    }
    // Read after the states for the same reason as their own transitions. Document order is kept,
    // and it decides which one wins when several are ready.
    for (pugi::xml_node t : root.child("AnyState").children("Transition")) {
        Transition tr;
        if (!ReadTransition(*c, t, tr, error)) return nullptr;
        c->anyState.push_back(std::move(tr));
    }
    if (auto def = root.attribute("default")) {
        c->defaultState = c->FindState(def.as_string());
        if (c->defaultState < 0) {
            error = std::string("the default state \"") + def.as_string() + "\" does not exist";
            return nullptr;
        }
    }
    return c;
}

} // namespace eng
