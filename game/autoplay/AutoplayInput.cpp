/*
 * Turns the bot's choices into scripted stick axes and pointer actions. A stick push reaches the
 * joystick at once, while taps and drags become object paths in a queue that a before-frame hook
 * empties. Start adds that hook and Stop removes it, so anything queued before Start waits for it.
 */
#include "game/autoplay/AutoplayInput.h"

#include <cmath>

#include "engine/core/EventLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScriptPointer.h"

namespace {
// Climbs to the root, putting each parent's name in front. Siblings that share a name give the
// same path.
std::string PathOf(const eng::SceneObject& o) {
    std::string path = o.name;
    for (const eng::SceneObject* p = o.parent(); p; p = p->parent())
        path = p->name + "/" + path;
    return path;
}
} // namespace

// The hook captures this, so it has to be gone before the object is.
AutoplayInput::~AutoplayInput() {
    Stop();
}

void AutoplayInput::Start(eng::Joystick* stick) {
    stick_ = stick;
    // A second Start only swaps the stick; another hook would overwrite the id that Stop needs to
    // remove the first.
    if (hooked_) return;
    eng::World::Hooks hooks;
    hooks.beforeFrame = [this] { Flush(); };
    hooks_ = eng::World::Get().AddHooks(std::move(hooks));
    hooked_ = true;
}

void AutoplayInput::Stop() {
    if (hooked_) eng::World::Get().RemoveHooks(hooks_);
    hooked_ = false;
    if (stick_) stick_->SetScriptedAxes({});
    pending_.clear();
}

void AutoplayInput::Push(eng::Vector2 stick) {
    // A disabled stick cannot be pushed.
    if (stick_ && !stick_->enableInput) stick = {};
    // Compared after the override above, so a stick disabled in mid-push gets one zero, and the
    // same push goes through again once it is enabled.
    if (stick == pushed_) return;
    pushed_ = stick;
    if (stick_) stick_->SetScriptedAxes(stick);
}

void AutoplayInput::Tap(const eng::SceneObject* o) {
    // The path is taken now and no pointer is kept, so the object may be destroyed before the
    // queue is sent.
    if (o && o->activeInHierarchy()) TapPath(PathOf(*o));
}

void AutoplayInput::TapPath(const std::string& path) {
    pending_.push_back({"tap", {path}});
}

void AutoplayInput::Drag(const eng::SceneObject* from, const eng::SceneObject* to) {
    if (from && to && from->activeInHierarchy() && to->activeInHierarchy())
        DragPath(PathOf(*from), PathOf(*to));
}

void AutoplayInput::DragPath(const std::string& from, const std::string& to) {
    pending_.push_back({"drag", {from, to}});
}

bool AutoplayInput::TapButton(eng::SceneObject* window, const std::vector<const char*>& paths) {
    for (const char* path : paths) {
        eng::SceneObject* o = Child(window, path);
        auto* button = o ? o->GetComponent<eng::Button>() : nullptr;
        if (!button || !button->IsInteractable()) continue;
        Tap(o);
        const std::string name(path);
        // Logs the last part of the path: "Frame/btn_ok" gives "btn_ok". Without a slash, rfind
        // gives npos, and npos + 1 wraps to 0, which keeps the whole name.
        eng::EventLog::Record("autoplay", {{"press", name.substr(name.rfind('/') + 1)}});
        return true;
    }
    return false;
}

void AutoplayInput::Decide(const std::string& what, const std::string& subject, bool always) {
    // The position is left out of the key, so a hero who walks on while repeating one decision
    // logs it once.
    const std::string key = what + "|" + subject;
    if (key == lastDecision_ && !always) return;
    lastDecision_ = key;
    // Where the hero stood, to the centimetre: enough to follow a run.
    const double x = std::round(heroAt_.x * 100) / 100, y = std::round(heroAt_.y * 100) / 100;
    if (subject.empty())
        eng::EventLog::Record("autoplay", {{"do", what}, {"x", x}, {"y", y}});
    else
        eng::EventLog::Record("autoplay", {{"do", what}, {"on", subject}, {"x", x}, {"y", y}});
}

eng::SceneObject* AutoplayInput::Child(eng::SceneObject* o, const char* path) {
    if (!o) return nullptr;
    eng::Transform* t = o->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

void AutoplayInput::Flush() {
    std::vector<PointerAction> taps;
    // Swapped out first: an action queued while these run waits for the next frame and cannot
    // disturb the loop.
    taps.swap(pending_);
    for (const PointerAction& a : taps)
        eng::ScriptPointer::Get().Run(a.verb, a.args);
}
