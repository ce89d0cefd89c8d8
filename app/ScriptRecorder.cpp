/*
 * Turns input callbacks into frame-stamped text lines and writes them out as a script. The
 * callbacks append to `lines_` under the frame last given to BeginFrame, so that call must come
 * before the frame's input. A pointer press opens a gesture in `pressed_`; its release closes it
 * and may rewrite the press line already stored. Positions become scene paths through ReplayPath,
 * which accepts a path only if its centre reaches the same handlers. EndFrame samples the
 * joystick, and Text and Write read the lines without changing them.
 */
#include "app/ScriptRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "engine/core/Storage.h"
#include "engine/core/StorageError.h"
#include "engine/core/World.h"
#include "engine/input/AppLifecycle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptPointer.h"

namespace {
using eng::PointerHandler;
using eng::SceneObject;

// What a pointer on an object reaches; a replay must reach the same.
using Reach = std::tuple<SceneObject*, SceneObject*, SceneObject*, SceneObject*>;
Reach ReachOf(SceneObject* hit) {
    return {eng::EventSystem::HandlerFor(hit, PointerHandler::kDown),
            eng::EventSystem::HandlerFor(hit, PointerHandler::kClick),
            eng::EventSystem::HandlerFor(hit, PointerHandler::kBeginDrag | PointerHandler::kDrag),
            eng::EventSystem::HandlerFor(hit, PointerHandler::kDrop)};
}

SceneObject* TopHitAt(eng::Vector2 p) {
    auto hits = eng::EventSystem::Get().RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().object.get();
}

// A script line splits at blanks and ends at '#'.
bool Writable(const std::string& word) {
    return !word.empty() && word.find_first_of(" \t\r\n#") == std::string::npos;
}

// Gives the path of `o` only if pressing that path's centre reaches exactly the handlers in
// `reach`.
std::optional<std::string> Candidate(SceneObject& o, const Reach& reach) {
    if (!o.GetComponent<eng::RectTransform>()) return std::nullopt;
    std::string path = ScriptRecorder::PathOf(o);
    // Find yields one object per path, so of two siblings sharing a name at most one passes here.
    if (!Writable(path) || eng::World::Get().Find(path) != &o) return std::nullopt;
    auto centre = eng::ScriptPointer::CentreOf(path);
    // Even the object that was hit can fail: if something else lies on top at its centre, the
    // replayed pointer would reach that instead.
    if (!centre || ReachOf(TopHitAt(*centre)) != reach) return std::nullopt;
    return path;
}

std::string Number(float v) {
    // The longest results, such as -1.17549435e-38, take 15 characters and the terminator.
    char text[32];
    // Nine digits read back as the same float; -0 is written as 0.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v + 0.0f));
    return text;
}

bool IsJoystick(SceneObject* handler) {
    return handler && handler->GetComponent<eng::Joystick>();
}
} // namespace

void ScriptRecorder::Start() {
    eng::InputObserver::Install(this);
    installed_ = true;
}

void ScriptRecorder::Stop() {
    // Lets the destructor follow an explicit Stop, or run without any Start, and not uninstall
    // twice.
    if (!installed_) return;
    eng::InputObserver::Uninstall(this);
    installed_ = false;
}

std::string ScriptRecorder::PathOf(const eng::SceneObject& o) {
    std::string path = o.name;
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        path = p->name + "/" + path;
    return path;
}

std::optional<std::string> ScriptRecorder::ReplayPath(eng::SceneObject* hit) {
    const Reach reach = ReachOf(hit);
    // Nearest first: when a label inside a button fails, the button itself is tried next, still
    // against the handlers of the original hit.
    for (SceneObject* o = hit; o; o = o->parent())
        if (auto path = Candidate(*o, reach)) return path;
    // Over nothing, or an object the script cannot name: any UI object that reaches the same.
    for (auto* rt : eng::World::Get().FindObjectsOfType<eng::RectTransform>())
        if (auto path = Candidate(rt->gameObject(), reach)) return path;
    return std::nullopt;
}

void ScriptRecorder::OnKeyChanged(SDL_Keycode key, bool down) {
    std::string name = SDL_GetKeyName(key);
    std::string line = std::string("key ") + (down ? "down " : "up ") + name;
    // The name must read back as the same key. "Left Shift" holds a blank, so it becomes "# key
    // down Left Shift (this key has no script name)".
    if (!Writable(name) || eng::Input::KeyFromName(name) != key)
        line = "# " + line + " (this key has no script name)";
    Add(std::move(line));
}

void ScriptRecorder::OnUiPointer(const eng::PointerChange& change, eng::SceneObject* hit) {
    const int id = change.pointerId;
    if (change.kind == eng::PointerChange::Kind::Down) {
        Gesture g;
        g.frame = frame_;
        // An index, since a pointer into `lines_` could dangle once it grows. Taken before Add, it
        // is the index the press line is about to get.
        g.line = lines_.size();
        // The stick's touches are written as its axes, sampled every frame.
        const Reach reach = ReachOf(hit);
        // Slots 0 and 2 are the press and drag handlers; a stick in either one claims the touch.
        if (IsJoystick(std::get<0>(reach)) || IsJoystick(std::get<2>(reach))) {
            g.skipped = true;
        } else if (auto path = ReplayPath(hit)) {
            g.path = *path;
            Add("press " + g.path);
        } else {
            g.skipped = true;
            // A press that reaches no handler leaves no trace; one that does reach something is
            // kept as a comment. Both are stored as skipped, so their release writes nothing.
            if (reach != Reach{})
                Add("# press at " + Number(change.position.x) + "," + Number(change.position.y) +
                    " (no UI object path replays it)");
        }
        pressed_[id] = std::move(g);
        return;
    }
    auto found = pressed_.find(id);
    if (found == pressed_.end()) return; // a release without a press: the UI ignores it too
    Gesture g = std::move(found->second);
    // Erased before the skip test, so skipped gestures do not stay in the map either.
    pressed_.erase(found);
    if (g.skipped) return;
    const eng::PointerEventData* data = eng::EventSystem::Get().Pointer(id);
    const bool dragging = data && data->dragging;
    auto path = ReplayPath(hit);
    if (!path) {
        Add("# release at " + Number(change.position.x) + "," + Number(change.position.y) +
            " (no UI object path replays it)");
        return;
    }
    // Valid only until the next Add, which may move the lines.
    Line& press = lines_[g.line];
    // The rewritten line keeps the press's frame: "40 press Canvas/Pause" released on frame 40
    // becomes "40 tap Canvas/Pause". Released on frame 55 over the same path, it stays and "55
    // release Canvas/Pause" follows.
    if (frame_ == g.frame && *path == g.path) {
        press.text = "tap " + g.path;
    } else if (dragging && *path != g.path &&
               frame_ - g.frame == eng::ScriptPointer::kHoldFrames + eng::ScriptPointer::kMoveFrames) {
        // Exactly the script player's drag: one command replays its every step.
        press.text = "drag " + g.path + " " + *path;
    } else {
        Add("release " + *path);
    }
}

void ScriptRecorder::OnAppState(eng::AppState state) {
    Add(std::string("app ") + eng::AppLifecycle::Name(state));
}

void ScriptRecorder::EndFrame() {
    if (auto* stick = eng::World::Get().FindObjectOfType<eng::Joystick>()) RecordJoystick(stick->Axes());
}

void ScriptRecorder::RecordJoystick(eng::Vector2 axes) {
    // Before the first line a centred stick is not worth one; afterwards each change is, the
    // return to centre included. Axes x of 0, 0.5, 0.5, 0 give two lines, "joystick 0.5 0" and
    // "joystick 0 0".
    if (joystick_ ? *joystick_ == axes : axes == eng::Vector2{}) return;
    joystick_ = axes;
    Add("joystick " + Number(axes.x) + " " + Number(axes.y));
}

std::string ScriptRecorder::Text(int64_t lastFrame) const {
    std::string text = "# recorded with --record; replay with --script\n";
    // A comment keeps its "#" in front of the frame number, or the script would read it as a
    // command: "# press at 3,4" on frame 12 becomes "# 12 press at 3,4".
    for (const Line& l : lines_) {
        if (l.text.starts_with("#"))
            text += "# " + std::to_string(l.frame) + l.text.substr(1) + "\n";
        else
            text += std::to_string(l.frame) + " " + l.text + "\n";
    }
    text += std::to_string(lastFrame) + " quit\n";
    return text;
}

bool ScriptRecorder::Write(const std::string& path, int64_t lastFrame, std::string& error) const {
    std::error_code ec;
    // With `ec` a failed query does not throw but counts as not existing, and the path goes on to
    // the atomic write.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        // A device or a pipe is written into; replacing it with a file would be wrong.
        const std::string text = Text(lastFrame);
        std::FILE* f = std::fopen(path.c_str(), "w");
        bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // Buffered text may reach the device only on closing, so a failed close is a failed write.
        if (f && std::fclose(f) != 0) ok = false;
        if (!ok) error = "cannot write the recording \"" + path + "\": " + std::strerror(errno);
        return ok;
    }
    // Only a StorageError becomes a message and false; other exceptions pass to the caller.
    try {
        eng::Storage::WriteFileAtomic(path, Text(lastFrame));
    } catch (const eng::StorageError& e) {
        error = std::string("cannot write the recording: ") + e.what();
        return false;
    }
    return true;
}
