#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace eng {
class Joystick;
class SceneObject;
} // namespace eng

// The level bot's hands: the stick it pushes, the taps and drags it makes on the screen's
// objects (sent at the start of the next frame, before anything reads the pointer), and the
// "autoplay" events that say what it decided.
class AutoplayInput {
public:
    AutoplayInput() = default;
    AutoplayInput(const AutoplayInput&) = delete;
    AutoplayInput& operator=(const AutoplayInput&) = delete;
    ~AutoplayInput();

    // Takes the stick and starts sending taps; Stop lets go of both.
    void Start(eng::Joystick* stick);
    void Stop();

    void Push(eng::Vector2 stick);
    void Tap(const eng::SceneObject* o);
    void TapPath(const std::string& path);
    void Drag(const eng::SceneObject* from, const eng::SceneObject* to);
    void DragPath(const std::string& from, const std::string& to);
    // Taps the first of the window's buttons (by path below it) that takes taps; false when none does.
    bool TapButton(eng::SceneObject* window, const std::vector<const char*>& paths);

    // Where the hero stands, for the decisions' events.
    void SetHeroAt(eng::Vector2 at) { heroAt_ = at; }
    eng::Vector2 heroAt() const { return heroAt_; }
    // Logs a decision when it differs from the last one logged (always: every time).
    void Decide(const std::string& what, const std::string& subject = {}, bool always = false);

    // The object at `path` below `o`, or null.
    static eng::SceneObject* Child(eng::SceneObject* o, const char* path);

private:
    void Flush();

    struct PointerAction {
        std::string verb;
        std::vector<std::string> args;
    };
    eng::Ref<eng::Joystick> stick_;
    eng::Vector2 pushed_;
    eng::Vector2 heroAt_;
    std::vector<PointerAction> pending_;
    int hooks_ = 0;
    bool hooked_ = false;
    std::string lastDecision_;
};
